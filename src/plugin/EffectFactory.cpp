#include "plugin/EffectFactory.h"

#include <new>

#include "effects/D3DWave.h"

namespace veltrane {
namespace {

using EffectMaker = IVideoEffect* (*)();

template <class Effect> IVideoEffect* Make() {
    return new (std::nothrow) Effect();
}

// Alphabetical order of the display names. An entry stays null until its class is built.
constexpr EffectMaker kMakers[kEffectCount] = {
    nullptr,       // 0  D3DBoxInversion   "3D Box Fold"
    nullptr,       // 1  D3DChessBoard     "3D Checker Board"
    nullptr,       // 2  D3DComb           "3D Comb"
    nullptr,       // 3  D3DHalfRotate     "3D Flip"
    nullptr,       // 4  D3DFlyAway        "3D Fly Away"
    nullptr,       // 5  D3DMNJalousie     "3D Louver Grid"
    nullptr,       // 6  D3DJalousie       "3D Louvers"
    Make<D3DWave>, // 7  D3DWave           "3D Magic Carpet"
    nullptr,       // 8  D3DPageCurl       "3D Page Turn"
    nullptr,       // 9  D3DLayers         "3D Pizza Boxes"
    nullptr,       // 10 D3DRings          "3D Rotating Frames"
    nullptr,       // 11 D3DSpiralJelly    "3D Spiral Bounce"
    nullptr,       // 12 D3DTwist          "3D Twist"
};

} // namespace

IVideoEffect* CreateEffectByIndex(int index) noexcept {
    if (index < 0 || index >= kEffectCount || kMakers[index] == nullptr) {
        return nullptr;
    }
    return kMakers[index]();
}

} // namespace veltrane
