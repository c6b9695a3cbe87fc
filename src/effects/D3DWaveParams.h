// Parameter descriptors and presets of the "3D Magic Carpet" transition (D3DWave).
#pragma once

#include "effects/EffectTables.h"

namespace veltrane {

extern const EffectTables kD3DWaveTables;

} // namespace veltrane
