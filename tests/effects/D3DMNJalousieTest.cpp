#include <gtest/gtest.h>

#include <string>

#include "effects/D3DMNJalousie.h"
#include "effects/D3DMNJalousieParams.h"
#include "effects/EffectRenderFixture.h"

namespace veltrane {
namespace {

using P = D3DMNJalousieParam;

using D3DMNJalousieRenderTest = test::EffectRenderFixture<D3DMNJalousie, test::Pictures::Ramps>;

TEST_F(D3DMNJalousieRenderTest, TilesTurnInSnakeOrder) {
    // 4 x 2 tiles strictly one after another, no sway: at t = 5/8 the whole top row and
    // then the bottom row's rightmost tile have turned; the rest of the bottom row waits.
    // Reverse runs the snake backwards with the pictures exchanged: host progress 3/8 is
    // the same moment.
    host.SetFloat(P::Columns, 0.16f); // 4.04 -> 4
    host.SetFloat(P::Rows, 0.06f);    // 2.14 -> 2
    host.SetFloat(P::Cohesion, 0.0f);
    host.SetFloat(P::Depth, 0.0f);
    host.SetFloat(P::Shading, 0.0f);
    host.SetChoice(P::Background, 2);
    // Tile edges fall on columns 16, 32, 47 and row 24; the regions keep clear of them.
    const test::Region turned[] = {{1, 1, 63, 21}, {50, 27, 63, 47}};
    const test::Region resting{1, 27, 45, 47};
    for (const int rotation : {0, 1}) {
        for (const bool reverse : {false, true}) {
            host.SetChoice(P::Rotation, rotation);
            host.SetBool(P::Reverse, reverse);
            test::TestFrame destination(64, 48);
            ASSERT_TRUE(Render(reverse ? 0.375 : 0.625, destination));
            const test::TestFrame& arrived = reverse ? outgoing : incoming;
            const test::TestFrame& left = reverse ? incoming : outgoing;
            const std::string label =
                "rotation " + std::to_string(rotation) + (reverse ? " reversed" : "");
            for (const test::Region& region : turned) {
                EXPECT_LT(test::MeanDifference(destination, arrived, region), 1.0) << label;
            }
            EXPECT_LT(test::MeanDifference(destination, left, resting), 1.0) << label;
            EXPECT_GT(test::MeanDifference(destination, arrived, resting), 20.0) << label;
        }
    }
}

TEST_F(D3DMNJalousieRenderTest, TheSwayPushesTheGridBackHalfway) {
    // Tilt point (0.5, 0.5): no turn, only the push, 10 units at depth 1. From the eye 6
    // units in front of the screen the grid then spans 6/16 of the frame about its centre,
    // with transparent black around it. Two tiles, the first turned and the second still,
    // lie flat at t = 0.5.
    host.SetFloat(P::Columns, 0.06f); // 2 columns
    host.SetFloat(P::Rows, 0.0f);
    host.SetFloat(P::Cohesion, 0.0f);
    host.SetFloat(P::Depth, 1.0f);
    host.SetPoint(P::Tilt, 0.5f, 0.5f);
    host.SetChoice(P::Background, 2);
    test::TestFrame destination(64, 48);
    ASSERT_TRUE(Render(0.5, destination));
    // 6/16 of the half-width 31.5 is 11.8 pixels, of the half-height 23.5 is 8.8.
    const test::Region outside[] = {
        {0, 0, 64, 13}, {0, 35, 64, 48}, {0, 0, 18, 48}, {46, 0, 64, 48}};
    for (const test::Region& region : outside) {
        const int pixels = (region.x1 - region.x0) * (region.y1 - region.y0);
        EXPECT_EQ(test::CountPixels(destination, region, 0x00000000u), pixels);
    }
    EXPECT_EQ(test::CountPixels(destination, {22, 17, 42, 31}, 0x00000000u), 0);
}

TEST_F(D3DMNJalousieRenderTest, ReadsEachParameterOnceByItsType) {
    const test::ParamReads expected = {
        {0, ParamType::Float},  {1, ParamType::Float},  {2, ParamType::Float},
        {3, ParamType::Float},  {5, ParamType::Choice}, {7, ParamType::Bool},
        {8, ParamType::Choice}, {6, ParamType::Point},  {4, ParamType::Float}};
    ExpectReads(0.4, expected);
}

} // namespace
} // namespace veltrane
