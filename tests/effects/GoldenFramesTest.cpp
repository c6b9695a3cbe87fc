// Small golden frames of every registered class: its defaults and its preset 2, a little
// after the start and at a quarter, half and three quarters of the transition. A change
// to any picture fails here until the new frames are looked at and rewritten
// (scripts/update-golden.sh). The frames are top-down, the module's row 0 first, so the files
// show every picture upside down from how a user of a bottom-up host sees it: they guard
// bytes, not directions, which the preset motion tests judge on bottom-up frames.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "effects/EffectRegistry.h"
#include "support/EffectParams.h"
#include "support/Golden.h"
#include "support/TestFrame.h"
#include "support/TestHost.h"

namespace veltrane {
namespace {

constexpr int kGoldenPreset = 2;

// "3D Magic Carpet" -> "magic_carpet".
std::string Slug(const char* displayName) {
    std::string slug;
    for (const char* c = displayName + 3; *c != '\0'; ++c) {
        slug += *c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    return slug;
}

class GoldenFramesTest : public ::testing::TestWithParam<int> {};

TEST_P(GoldenFramesTest, MatchTheStoredPictures) {
    IVideoEffect* effect = CreateRegisteredEffect(GetParam());
    ASSERT_NE(effect, nullptr);
    const std::string slug = Slug(effect->GetName());
    test::TestFrame outgoing(64, 48);
    test::TestFrame incoming(64, 48);
    outgoing.FillPattern(1);
    incoming.FillPattern(2);
    for (int preset : {-1, kGoldenPreset}) {
        test::TestHost host;
        test::SetDefaults(host, effect);
        if (preset >= 0) {
            ASSERT_TRUE(test::ApplyPreset(host, effect, preset));
        }
        for (double t : {0.02, 0.25, 0.5, 0.75}) {
            test::TestFrame destination(64, 48);
            const RenderInfo info{0, 0, t};
            effect->Render(&host, outgoing.desc(), incoming.desc(), destination.desc(), &info);
            const std::string name =
                slug + "_" +
                (preset < 0 ? std::string("default") : "preset" + std::to_string(preset)) + "_" +
                std::to_string(int(t * 100));
            EXPECT_TRUE(test::MatchesGolden(name, destination.ToPicture()));
        }
        EXPECT_EQ(host.memory().LiveBlocks(), 0) << slug;
    }
    effect->Release();
}

std::string ClassLabel(const ::testing::TestParamInfo<int>& info) {
    return EffectRegistry()[static_cast<std::size_t>(info.param)].description->className;
}

INSTANTIATE_TEST_SUITE_P(Registered, GoldenFramesTest,
                         ::testing::Range(0, static_cast<int>(EffectRegistry().size())),
                         ClassLabel);

} // namespace
} // namespace veltrane
