// Parameter descriptors and presets of the "3D Comb" transition (D3DComb).
#pragma once

#include "effects/EffectTables.h"

namespace veltrane {

extern const EffectTables kD3DCombTables;

} // namespace veltrane
