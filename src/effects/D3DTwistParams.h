// Parameter descriptors and presets of the "3D Twist" transition (D3DTwist).
#pragma once

#include "effects/EffectDescription.h"
#include "effects/EffectTables.h"

namespace veltrane {

// Parameter indexes, in descriptor order.
struct D3DTwistParam {
    enum : int {
        Shading,
        Slices,
        Cohesion,
        Depth,
        Axis,
        Turn,
        Flip,
        Reverse,
        Fog,
        Glow,
        Background,
        Count
    };
};

extern const EffectTables kD3DTwistTables;
extern const EffectDescription kD3DTwistDescription;

} // namespace veltrane
