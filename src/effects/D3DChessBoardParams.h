// Parameter descriptors and presets of the "3D Checker Board" transition (D3DChessBoard).
#pragma once

#include "effects/EffectDescription.h"
#include "effects/EffectTables.h"

namespace veltrane {

// Parameter indexes, in descriptor order.
struct D3DChessBoardParam {
    enum : int { Grid, Depth, Tilt, Start, End, Turn, Background, Count };
};

extern const EffectTables kD3DChessBoardTables;
extern const EffectDescription kD3DChessBoardDescription;

} // namespace veltrane
