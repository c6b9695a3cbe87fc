// Parameter descriptors and presets of the "3D Twist" transition (D3DTwist).
#pragma once

#include "effects/EffectTables.h"

namespace veltrane {

extern const EffectTables kD3DTwistTables;

} // namespace veltrane
