// Parameter descriptors and presets of the "3D Flip" transition (D3DHalfRotate).
#pragma once

#include "effects/EffectTables.h"

namespace veltrane {

extern const EffectTables kD3DHalfRotateTables;

} // namespace veltrane
