// The constant tables of every registered class, in factory order, for tests that sweep
// all of them.
#pragma once

#include <vector>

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
#include "effects/EffectRegistry.h"

namespace veltrane::test {

struct NamedTables {
    const char* className;
    const EffectTables* tables;
};

inline const std::vector<NamedTables> kAllEffectTables = [] {
    std::vector<NamedTables> all;
    for (const EffectEntry& entry : EffectRegistry()) {
        all.push_back({entry.description->className, &entry.description->tables});
    }
    return all;
}();

} // namespace veltrane::test
