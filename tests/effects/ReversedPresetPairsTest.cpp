// Presets named as opposites (left/right, up/down, into/out of the centre) are one motion
// and its reversal: the same values but for the reverse option, which exactly one of them
// sets. The pictures then run as each other's reversals.
#include <gtest/gtest.h>

#include <cstring>

#include "effects/EffectRegistry.h"
#include "support/EffectParams.h"

namespace veltrane {
namespace {

constexpr const char* kReverseName = "\xB7\xB4\xCF\xE0"; // 反相

struct Pair {
    int effect;
    const char* forward;
    const char* backward;
};

// Not "Bottom To Top" and "Top To Bottom" of 3D Louvers and 3D Twist: "Top To Bottom" has
// slats (or strips) and timing of its own, played in reverse.
const Pair kPairs[] = {
    {6, "Left To Right", "Right To Left"}, {6, "Ripple Right", "Ripple Left"},
    {6, "Ripple Up", "Ripple Down"},       {12, "Left To Right", "Right To Left"},
    {12, "Rotate Left", "Rotate Right"},   {10, "Rotate Into Center", "Grow From Center"},
};

TEST(ReversedPresetPairsTest, DifferOnlyInTheReverseOption) {
    for (const Pair& pair : kPairs) {
        IVideoEffect* effect = CreateRegisteredEffect(pair.effect);
        ASSERT_NE(effect, nullptr) << pair.effect;
        const int forward = test::PresetIndex(effect, pair.forward);
        const int backward = test::PresetIndex(effect, pair.backward);
        ASSERT_GE(forward, 0) << pair.forward;
        ASSERT_GE(backward, 0) << pair.backward;
        ParamInfo info;
        for (int k = 0; effect->GetParamInfo(k, &info); ++k) {
            ParamValue a{};
            ParamValue b{};
            ASSERT_TRUE(effect->GetPresetValue(forward, k, &a));
            ASSERT_TRUE(effect->GetPresetValue(backward, k, &b));
            if (std::strcmp(info.name, kReverseName) == 0) {
                EXPECT_EQ(a.flag, 0) << pair.forward;
                EXPECT_NE(b.flag, 0) << pair.backward;
            } else {
                EXPECT_EQ(a.words[0], b.words[0]) << pair.forward << " parameter " << k;
                EXPECT_EQ(a.words[1], b.words[1]) << pair.forward << " parameter " << k;
            }
        }
        effect->Release();
    }
}

} // namespace
} // namespace veltrane
