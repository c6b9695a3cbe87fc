// Parameter descriptors and presets of the "3D Fly Away" transition (D3DFlyAway).
#pragma once

#include "effects/EffectTables.h"

namespace veltrane {

extern const EffectTables kD3DFlyAwayTables;

} // namespace veltrane
