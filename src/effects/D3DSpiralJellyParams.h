// Parameter descriptors and presets of the "3D Spiral Bounce" transition (D3DSpiralJelly).
#pragma once

#include "effects/EffectDescription.h"
#include "effects/EffectTables.h"

namespace veltrane {

// Parameter indexes, in descriptor order.
struct D3DSpiralJellyParam {
    enum : int { Columns, Rows, Cohesion, Depth, Rotation, Reverse, Background, Count };
};

extern const EffectTables kD3DSpiralJellyTables;
extern const EffectDescription kD3DSpiralJellyDescription;

} // namespace veltrane
