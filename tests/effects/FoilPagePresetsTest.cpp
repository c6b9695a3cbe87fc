// 3D Page Turn's four foil pages are one look entering from four edges: a flat glowing page
// that unrolls towards the eye. Curling away from the eye instead bows the page and flares
// its corners, so a foil preset that did so would look unlike its siblings. Which edge each
// one starts at is checked on rendered frames (PresetMotionTest).
#include <gtest/gtest.h>

#include <set>

#include "effects/D3DPageCurlParams.h"
#include "effects/EffectRegistry.h"
#include "support/EffectParams.h"

namespace veltrane {
namespace {

constexpr int kPageTurn = 8;

TEST(FoilPagePresetsTest, DifferOnlyInTheEdgeTheyComeFrom) {
    IVideoEffect* effect = CreateRegisteredEffect(kPageTurn);
    ASSERT_NE(effect, nullptr);
    const int above = test::PresetIndex(effect, "Foil Page From Above");
    ASSERT_GE(above, 0);
    std::set<int32_t> edges;
    for (const char* name : {"Foil Page From Above", "Foil Page From Below", "Foil Page From Left",
                             "Foil Page From Right"}) {
        const int preset = test::PresetIndex(effect, name);
        ASSERT_GE(preset, 0) << name;
        for (int k = 0; k < D3DPageCurlParam::Count; ++k) {
            ParamValue value{};
            ParamValue given{};
            ASSERT_TRUE(effect->GetPresetValue(preset, k, &value));
            ASSERT_TRUE(effect->GetPresetValue(above, k, &given));
            if (k == D3DPageCurlParam::PeelEdge) {
                edges.insert(value.index);
            } else {
                EXPECT_EQ(value.words[0], given.words[0]) << name << " parameter " << k;
                EXPECT_EQ(value.words[1], given.words[1]) << name << " parameter " << k;
            }
        }
    }
    EXPECT_EQ(edges.size(), 4u) << "each from an edge of its own";
    effect->Release();
}

} // namespace
} // namespace veltrane
