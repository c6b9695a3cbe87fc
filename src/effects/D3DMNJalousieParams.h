// Parameter descriptors and presets of the "3D Louver Grid" transition (D3DMNJalousie).
#pragma once

#include "effects/EffectTables.h"

namespace veltrane {

extern const EffectTables kD3DMNJalousieTables;

} // namespace veltrane
