// Parameter descriptors and presets of the "3D Pizza Boxes" transition (D3DLayers).
#pragma once

#include "effects/EffectDescription.h"
#include "effects/EffectTables.h"

namespace veltrane {

// Parameter indexes, in descriptor order.
struct D3DLayersParam {
    enum : int {
        Slices,
        Cohesion,
        Depth,
        DecayFlow,
        Orientation,
        TurnRight,
        Stretch,
        Alternate,
        Fog,
        Glow,
        Background,
        Count
    };
};

extern const EffectTables kD3DLayersTables;
extern const EffectDescription kD3DLayersDescription;

} // namespace veltrane
