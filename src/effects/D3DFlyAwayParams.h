// Parameter descriptors and presets of the "3D Fly Away" transition (D3DFlyAway).
#pragma once

#include "effects/EffectDescription.h"
#include "effects/EffectTables.h"

namespace veltrane {

// Parameter indexes, in descriptor order.
struct D3DFlyAwayParam {
    enum : int { Distance, FlightTarget, Fog, Glow, Reverse, Vanish, Count };
};

extern const EffectTables kD3DFlyAwayTables;
extern const EffectDescription kD3DFlyAwayDescription;

} // namespace veltrane
