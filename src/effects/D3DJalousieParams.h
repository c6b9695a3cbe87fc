// Parameter descriptors and presets of the "3D Louvers" transition (D3DJalousie).
#pragma once

#include "effects/EffectDescription.h"
#include "effects/EffectTables.h"

namespace veltrane {

// Parameter indexes, in descriptor order.
struct D3DJalousieParam {
    enum : int { Shading, Slices, Cohesion, Orientation, Reverse, Fog, Glow, Background, Count };
};

extern const EffectTables kD3DJalousieTables;
extern const EffectDescription kD3DJalousieDescription;

} // namespace veltrane
