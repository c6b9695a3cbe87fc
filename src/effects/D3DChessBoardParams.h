// Parameter descriptors and presets of the "3D Checker Board" transition (D3DChessBoard).
#pragma once

#include "effects/EffectTables.h"

namespace veltrane {

extern const EffectTables kD3DChessBoardTables;

} // namespace veltrane
