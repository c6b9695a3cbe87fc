// Parameter descriptors and presets of the "3D Page Turn" transition (D3DPageCurl).
#pragma once

#include "effects/EffectDescription.h"
#include "effects/EffectTables.h"

namespace veltrane {

// Parameter indexes, in descriptor order.
struct D3DPageCurlParam {
    enum : int { PeelEdge, PeelBack, Reverse, Fog, Glow, Count };
};

extern const EffectTables kD3DPageCurlTables;
extern const EffectDescription kD3DPageCurlDescription;

} // namespace veltrane
