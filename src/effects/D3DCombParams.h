// Parameter descriptors and presets of the "3D Comb" transition (D3DComb).
#pragma once

#include "effects/EffectDescription.h"
#include "effects/EffectTables.h"

namespace veltrane {

// Parameter indexes, in descriptor order.
struct D3DCombParam {
    enum : int {
        Slices,
        Cohesion,
        Depth,
        Orientation,
        Reverse,
        Stretch,
        FlightSpeed,
        FlightDelay,
        Angle,
        Fog,
        Glow,
        Count
    };
};

extern const EffectTables kD3DCombTables;
extern const EffectDescription kD3DCombDescription;

} // namespace veltrane
