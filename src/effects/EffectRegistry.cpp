/*
 * Lists every transition class in one fixed table, pairing each class's constant description with
 * a function that allocates a new object of it. A class's position in `kRegistry` is its factory
 * index. Both the span accessor and the index-based creator read this same table, so moving an
 * entry changes which class an index creates.
 */
#include "effects/EffectRegistry.h"

#include <array>
#include <new>

#include "effects/D3DBoxInversion.h"
#include "effects/D3DBoxInversionParams.h"
#include "effects/D3DChessBoard.h"
#include "effects/D3DChessBoardParams.h"
#include "effects/D3DComb.h"
#include "effects/D3DCombParams.h"
#include "effects/D3DFlyAway.h"
#include "effects/D3DFlyAwayParams.h"
#include "effects/D3DHalfRotate.h"
#include "effects/D3DHalfRotateParams.h"
#include "effects/D3DJalousie.h"
#include "effects/D3DJalousieParams.h"
#include "effects/D3DLayers.h"
#include "effects/D3DLayersParams.h"
#include "effects/D3DMNJalousie.h"
#include "effects/D3DMNJalousieParams.h"
#include "effects/D3DPageCurl.h"
#include "effects/D3DPageCurlParams.h"
#include "effects/D3DRings.h"
#include "effects/D3DRingsParams.h"
#include "effects/D3DSpiralJelly.h"
#include "effects/D3DSpiralJellyParams.h"
#include "effects/D3DTwist.h"
#include "effects/D3DTwistParams.h"
#include "effects/D3DWave.h"
#include "effects/D3DWaveParams.h"

namespace veltrane {
namespace {

// The nothrow form answers null when allocation fails instead of throwing, which keeps `create`
// noexcept.
template <class Effect> IVideoEffect* Make() noexcept {
    return new (std::nothrow) Effect();
}

// Adding a fourteenth entry without raising the declared size fails to compile with too many
// initialisers.
constexpr std::array<EffectEntry, 13> kRegistry = {{
    {&kD3DBoxInversionDescription, &Make<D3DBoxInversion>},
    {&kD3DChessBoardDescription, &Make<D3DChessBoard>},
    {&kD3DCombDescription, &Make<D3DComb>},
    {&kD3DHalfRotateDescription, &Make<D3DHalfRotate>},
    {&kD3DFlyAwayDescription, &Make<D3DFlyAway>},
    {&kD3DMNJalousieDescription, &Make<D3DMNJalousie>},
    {&kD3DJalousieDescription, &Make<D3DJalousie>},
    {&kD3DWaveDescription, &Make<D3DWave>},
    {&kD3DPageCurlDescription, &Make<D3DPageCurl>},
    {&kD3DLayersDescription, &Make<D3DLayers>},
    {&kD3DRingsDescription, &Make<D3DRings>},
    {&kD3DSpiralJellyDescription, &Make<D3DSpiralJelly>},
    {&kD3DTwistDescription, &Make<D3DTwist>},
}};

} // namespace

// The span views static storage, so it stays valid for the life of the program.
std::span<const EffectEntry> EffectRegistry() noexcept {
    return kRegistry;
}

// Index 12 creates a D3DTwist, while index 13 or -1 answers null without allocating.
IVideoEffect* CreateRegisteredEffect(int index) noexcept {
    if (index < 0 || static_cast<std::size_t>(index) >= kRegistry.size()) {
        return nullptr;
    }
    return kRegistry[static_cast<std::size_t>(index)].create();
}

} // namespace veltrane
