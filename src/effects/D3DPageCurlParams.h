// Parameter descriptors and presets of the "3D Page Turn" transition (D3DPageCurl).
#pragma once

#include "effects/EffectTables.h"

namespace veltrane {

extern const EffectTables kD3DPageCurlTables;

} // namespace veltrane
