// Parameter descriptors and presets of the "3D Rotating Frames" transition (D3DRings).
#pragma once

#include "effects/EffectTables.h"

namespace veltrane {

extern const EffectTables kD3DRingsTables;

} // namespace veltrane
