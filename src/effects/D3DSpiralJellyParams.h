// Parameter descriptors and presets of the "3D Spiral Bounce" transition (D3DSpiralJelly).
#pragma once

#include "effects/EffectTables.h"

namespace veltrane {

extern const EffectTables kD3DSpiralJellyTables;

} // namespace veltrane
