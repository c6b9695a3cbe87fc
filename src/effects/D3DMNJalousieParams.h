// Parameter descriptors and presets of the "3D Louver Grid" transition (D3DMNJalousie).
#pragma once

#include "effects/EffectDescription.h"
#include "effects/EffectTables.h"

namespace veltrane {

// Parameter indexes, in descriptor order.
struct D3DMNJalousieParam {
    enum : int {
        Shading,
        Columns,
        Rows,
        Cohesion,
        Depth,
        Rotation,
        Tilt,
        Reverse,
        Background,
        Count
    };
};

extern const EffectTables kD3DMNJalousieTables;
extern const EffectDescription kD3DMNJalousieDescription;

} // namespace veltrane
