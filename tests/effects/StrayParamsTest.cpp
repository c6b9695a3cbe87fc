// Hosts and preset files can hand a render any float, not only the 0..1 the sliders send.
// The louvers, the twist, the louver grid and the rotating frames must still answer, build
// a bounded number of faces and give back every block of memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "effects/EffectRegistry.h"
#include "support/EffectParams.h"
#include "support/TestFrame.h"
#include "support/TestHost.h"

namespace veltrane {
namespace {

TEST(StrayParamsTest, OutOfRangeFloatsAndPointsStillRender) {
    const float inf = std::numeric_limits<float>::infinity();
    const float strays[] = {std::nanf(""), inf, -inf, 1e30f, -5.0f, 7.5f};
    test::TestFrame outgoing(48, 32);
    test::TestFrame incoming(48, 32);
    outgoing.FillPattern(1);
    incoming.FillPattern(2);
    for (const int index : {5, 6, 10, 12}) {
        IVideoEffect* effect = CreateRegisteredEffect(index);
        ASSERT_NE(effect, nullptr) << index;
        for (const float stray : strays) {
            test::TestHost host;
            const int count = test::SetDefaults(host, effect);
            ParamInfo info;
            for (int k = 0; k < count; ++k) {
                std::memset(&info, 0, sizeof(info));
                effect->GetParamInfo(k, &info);
                if (info.type == static_cast<int32_t>(ParamType::Float)) {
                    host.SetFloat(k, stray);
                } else if (info.type == static_cast<int32_t>(ParamType::Point)) {
                    host.SetPoint(k, stray, stray);
                }
            }
            for (const double t : {0.3, 0.5}) {
                test::TestFrame destination(48, 32);
                const RenderInfo info{0, 0, t};
                EXPECT_TRUE(effect->Render(&host, outgoing.desc(), incoming.desc(),
                                           destination.desc(), &info))
                    << effect->GetName() << " with " << stray;
            }
            EXPECT_EQ(host.memory().LiveBlocks(), 0) << effect->GetName() << " with " << stray;
        }
        effect->Release();
    }
}

} // namespace
} // namespace veltrane
