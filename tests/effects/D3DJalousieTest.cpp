#include <gtest/gtest.h>

#include <string>

#include "effects/D3DJalousie.h"
#include "effects/D3DJalousieParams.h"
#include "effects/EffectRenderFixture.h"

namespace veltrane {
namespace {

using P = D3DJalousieParam;

TEST(D3DJalousieTest, FogIsEasedOut) {
    const float cases[][2] = {{0.0f, 0.0f}, {0.5f, 0.75f}, {1.0f, 1.0f}, {0.1f, 0.19f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(D3DJalousie::FogAmount(c[0]), c[1]) << c[0];
    }
}

using D3DJalousieRenderTest = test::EffectRenderFixture<D3DJalousie, test::Pictures::Ramps>;

TEST_F(D3DJalousieRenderTest, TurnedSlatsShowTheOtherPictureUprightInPlace) {
    // Four slats one strictly after another: at t = 0.75 slats 0..2 have made their half
    // turn and slat 3 has not begun. Reverse swaps the pictures and runs backwards, so host
    // progress 0.25 is the same moment with the pictures exchanged.
    host.SetFloat(P::Slices, 0.11f); // 4.19 -> 4 slats
    host.SetFloat(P::Cohesion, 0.0f);
    host.SetFloat(P::Shading, 0.0f); // full light: a turned slat is not darkened
    host.SetFloat(P::Fog, 0.0f);
    host.SetFloat(P::Glow, 0.0f);
    host.SetChoice(P::Background, 2);
    struct Case {
        int orientation;
        bool reverse;
        test::Region turned;
        test::Region resting;
    };
    // Slat edges fall on rows 12, 24, 35 (columns 16, 32, 47); the regions keep clear of
    // them.
    const Case cases[] = {{0, false, {0, 1, 64, 33}, {0, 38, 64, 47}},
                          {0, true, {0, 1, 64, 33}, {0, 38, 64, 47}},
                          {1, false, {1, 0, 45, 48}, {50, 0, 63, 48}},
                          {1, true, {1, 0, 45, 48}, {50, 0, 63, 48}}};
    for (const Case& c : cases) {
        host.SetChoice(P::Orientation, c.orientation);
        host.SetBool(P::Reverse, c.reverse);
        test::TestFrame destination(64, 48);
        ASSERT_TRUE(Render(c.reverse ? 0.25 : 0.75, destination));
        const test::TestFrame& arrived = c.reverse ? outgoing : incoming;
        const test::TestFrame& left = c.reverse ? incoming : outgoing;
        const std::string label =
            "orientation " + std::to_string(c.orientation) + (c.reverse ? " reversed" : "");
        EXPECT_LT(test::MeanDifference(destination, arrived, c.turned), 1.0) << label;
        EXPECT_LT(test::MeanDifference(destination, left, c.resting), 1.0) << label;
        EXPECT_GT(test::MeanDifference(destination, left, c.turned), 20.0) << label;
    }
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
}

TEST_F(D3DJalousieRenderTest, AnEdgeOnSlatUncoversTheChosenBackground) {
    // One slat, halfway: it stands edge-on and covers no more than the centre rows.
    host.SetFloat(P::Slices, 0.0f);
    host.SetFloat(P::Fog, 0.0f);
    host.SetFloat(P::Glow, 0.0f);
    const test::Region top{0, 0, 64, 18};
    for (const bool reverse : {false, true}) {
        host.SetBool(P::Reverse, reverse);
        for (int choice = 0; choice < 4; ++choice) {
            host.SetChoice(P::Background, choice);
            test::TestFrame destination(64, 48);
            destination.Fill(1, 2, 3, 4); // what the host delivered
            ASSERT_TRUE(Render(0.5, destination));
            // The choice names the host's frames whatever the reverse option; a choice
            // the control does not offer leaves the host's destination alone.
            const std::string label = "choice " + std::to_string(choice);
            switch (choice) {
            case 0:
                EXPECT_EQ(test::MeanDifference(destination, outgoing, top), 0.0) << label;
                break;
            case 1:
                EXPECT_EQ(test::MeanDifference(destination, incoming, top), 0.0) << label;
                break;
            case 2:
                EXPECT_EQ(test::CountPixels(destination, top, 0x00000000u), 64 * 18) << label;
                break;
            default:
                EXPECT_EQ(test::CountPixels(destination, top, 0x04030201u), 64 * 18) << label;
                break;
            }
        }
    }
}

TEST_F(D3DJalousieRenderTest, FullCohesionStandsEverySlatEdgeOnHalfway) {
    // All four slats turn together: halfway each one is a line along its own centre row,
    // and the transparent background shows everywhere else.
    host.SetFloat(P::Slices, 0.11f);
    host.SetFloat(P::Cohesion, 1.0f);
    host.SetFloat(P::Fog, 0.0f);
    host.SetFloat(P::Glow, 0.0f);
    host.SetChoice(P::Background, 2);
    test::TestFrame destination(64, 48);
    ASSERT_TRUE(Render(0.5, destination));
    EXPECT_GT(test::CountPixels(destination, {0, 0, 64, 48}, 0x00000000u), 64 * 40);
}

TEST_F(D3DJalousieRenderTest, ShadingDarkensATurningSlat) {
    // One slat a little past a third of its turn faces the light at about 72 degrees:
    // shading raw 0 keeps it fully lit, raw 1 leaves it at |cos| of that angle.
    host.SetFloat(P::Slices, 0.0f);
    host.SetFloat(P::Fog, 0.0f);
    host.SetFloat(P::Glow, 0.0f);
    host.SetChoice(P::Background, 2);
    auto coveredBrightness = [&](float shading) {
        host.SetFloat(P::Shading, shading);
        test::TestFrame destination(64, 48);
        EXPECT_TRUE(Render(0.4, destination));
        long sum = 0;
        for (int y = 20; y < 28; ++y) {
            for (int x = 8; x < 56; ++x) {
                sum += destination.At(x, y)[0] + destination.At(x, y)[1] + destination.At(x, y)[2];
            }
        }
        return double(sum);
    };
    const double lit = coveredBrightness(0.0f);
    const double shaded = coveredBrightness(1.0f);
    EXPECT_GT(lit, 0.0);
    EXPECT_NEAR(shaded / lit, 0.31, 0.05);
}

TEST_F(D3DJalousieRenderTest, FogOrGlowGlowsCopiesOfBothPictures) {
    // Same geometry each time, so any extra allocation is a glow copy.
    host.SetFloat(P::Fog, 0.0f);
    host.SetFloat(P::Glow, 0.0f);
    test::TestFrame plain(64, 48);
    ASSERT_TRUE(Render(0.4, plain));
    const int facesOnly = host.memory().Allocations();

    host.SetFloat(P::Glow, 0.8f);
    test::TestFrame glowing(64, 48);
    ASSERT_TRUE(Render(0.4, glowing));
    EXPECT_EQ(host.memory().Allocations() - facesOnly, facesOnly + 2);
    EXPECT_GT(test::MeanDifference(plain, glowing, {0, 0, 64, 48}), 1.0);
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
}

TEST_F(D3DJalousieRenderTest, ReadsEachParameterOnceByItsType) {
    const test::ParamReads expected = {{0, ParamType::Float}, {1, ParamType::Float},
                                       {2, ParamType::Float}, {3, ParamType::Choice},
                                       {4, ParamType::Bool},  {7, ParamType::Choice},
                                       {5, ParamType::Float}, {6, ParamType::Float}};
    ExpectReads(0.4, expected);
}

} // namespace
} // namespace veltrane
