// Parameter descriptors and presets of the "3D Magic Carpet" transition (D3DWave).
#pragma once

#include "effects/EffectDescription.h"
#include "effects/EffectTables.h"

namespace veltrane {

// Parameter indexes, in descriptor order.
struct D3DWaveParam {
    enum : int { Tilt, Delay, Depth, Reverse, Count };
};

extern const EffectTables kD3DWaveTables;
extern const EffectDescription kD3DWaveDescription;

} // namespace veltrane
