// Parameter descriptors and presets of the "3D Louvers" transition (D3DJalousie).
#pragma once

#include "effects/EffectTables.h"

namespace veltrane {

extern const EffectTables kD3DJalousieTables;

} // namespace veltrane
