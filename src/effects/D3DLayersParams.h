// Parameter descriptors and presets of the "3D Pizza Boxes" transition (D3DLayers).
#pragma once

#include "effects/EffectTables.h"

namespace veltrane {

extern const EffectTables kD3DLayersTables;

} // namespace veltrane
