// Parameter descriptors and presets of the "3D Rotating Frames" transition (D3DRings).
#pragma once

#include "effects/EffectDescription.h"
#include "effects/EffectTables.h"

namespace veltrane {

// Parameter indexes, in descriptor order.
struct D3DRingsParam {
    enum : int { Shading, Frames, Cohesion, Depth, Tilt, Rotation, Reverse, Background, Count };
};

extern const EffectTables kD3DRingsTables;
extern const EffectDescription kD3DRingsDescription;

} // namespace veltrane
