// The constant tables of the thirteen effect classes, in factory order, for tests that
// sweep all of them.
#pragma once

#include <array>

#include "effects/D3DBoxInversionParams.h"
#include "effects/D3DChessBoardParams.h"
#include "effects/D3DCombParams.h"
#include "effects/D3DFlyAwayParams.h"
#include "effects/D3DHalfRotateParams.h"
#include "effects/D3DJalousieParams.h"
#include "effects/D3DLayersParams.h"
#include "effects/D3DMNJalousieParams.h"
#include "effects/D3DPageCurlParams.h"
#include "effects/D3DRingsParams.h"
#include "effects/D3DSpiralJellyParams.h"
#include "effects/D3DTwistParams.h"
#include "effects/D3DWaveParams.h"

namespace veltrane::test {

struct NamedTables {
    const char* className;
    const EffectTables* tables;
};

inline const std::array<NamedTables, 13> kAllEffectTables = {{
    {"D3DBoxInversion", &kD3DBoxInversionTables},
    {"D3DChessBoard", &kD3DChessBoardTables},
    {"D3DComb", &kD3DCombTables},
    {"D3DHalfRotate", &kD3DHalfRotateTables},
    {"D3DFlyAway", &kD3DFlyAwayTables},
    {"D3DMNJalousie", &kD3DMNJalousieTables},
    {"D3DJalousie", &kD3DJalousieTables},
    {"D3DWave", &kD3DWaveTables},
    {"D3DPageCurl", &kD3DPageCurlTables},
    {"D3DLayers", &kD3DLayersTables},
    {"D3DRings", &kD3DRingsTables},
    {"D3DSpiralJelly", &kD3DSpiralJellyTables},
    {"D3DTwist", &kD3DTwistTables},
}};

} // namespace veltrane::test
