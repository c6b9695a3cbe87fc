// Parameter descriptors and presets of the "3D Box Fold" transition (D3DBoxInversion).
#pragma once

#include "effects/EffectTables.h"

namespace veltrane {

extern const EffectTables kD3DBoxInversionTables;

} // namespace veltrane
