// Parameter descriptors and presets of the "3D Flip" transition (D3DHalfRotate).
#pragma once

#include "effects/EffectDescription.h"
#include "effects/EffectTables.h"

namespace veltrane {

// Parameter indexes, in descriptor order.
struct D3DHalfRotateParam {
    enum : int { Distance, Shift, Shading, Orientation, Clockwise, Fog, Glow, Background, Count };
};

extern const EffectTables kD3DHalfRotateTables;
extern const EffectDescription kD3DHalfRotateDescription;

} // namespace veltrane
