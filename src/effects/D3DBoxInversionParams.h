// Parameter descriptors and presets of the "3D Box Fold" transition (D3DBoxInversion).
#pragma once

#include "effects/EffectDescription.h"
#include "effects/EffectTables.h"

namespace veltrane {

// Parameter indexes, in descriptor order.
struct D3DBoxInversionParam {
    enum : int { Rate, Depth, Tilt, Reverse, Background, Count };
};

extern const EffectTables kD3DBoxInversionTables;
extern const EffectDescription kD3DBoxInversionDescription;

} // namespace veltrane
