#include <gtest/gtest.h>

#include <string>

#include "effects/D3DMNJalousie.h"
#include "effects/D3DMNJalousieParams.h"
#include "effects/D3DRings.h"
#include "effects/D3DRingsParams.h"
#include "effects/EffectRenderFixture.h"

namespace veltrane {
namespace {

using P = D3DRingsParam;

using D3DRingsRenderTest = test::EffectRenderFixture<D3DRings, test::Pictures::Ramps>;

TEST_F(D3DRingsRenderTest, TheOuterRingTurnsFirstAndLandsUprightInPlace) {
    // Two rings (a 3 x 3 grid) strictly one after the other, no sway: at t = 0.5 the
    // border ring has made its half turn about the frame's centre line and shows the
    // other picture where it belongs; the centre cell has not moved. Reverse: host
    // progress 0.5 is the same moment with the pictures exchanged.
    host.SetFloat(P::Frames, 0.1f); // 2.4 -> 2 rings
    host.SetFloat(P::Cohesion, 0.0f);
    host.SetFloat(P::Depth, 0.0f);
    host.SetFloat(P::Shading, 0.0f);
    host.SetChoice(P::Background, 2);
    // Cell edges fall on columns 21, 42 and rows 16, 31.
    const test::Region border[] = {
        {1, 1, 63, 13}, {1, 35, 63, 47}, {1, 1, 18, 47}, {46, 1, 63, 47}};
    const test::Region centre{25, 19, 39, 28};
    for (const int rotation : {0, 1}) {
        for (const bool reverse : {false, true}) {
            host.SetChoice(P::Rotation, rotation);
            host.SetBool(P::Reverse, reverse);
            test::TestFrame destination(64, 48);
            ASSERT_TRUE(Render(0.5, destination));
            const test::TestFrame& arrived = reverse ? outgoing : incoming;
            const test::TestFrame& left = reverse ? incoming : outgoing;
            const std::string label =
                "rotation " + std::to_string(rotation) + (reverse ? " reversed" : "");
            for (const test::Region& region : border) {
                EXPECT_LT(test::MeanDifference(destination, arrived, region), 1.0) << label;
            }
            EXPECT_LT(test::MeanDifference(destination, left, centre), 1.0) << label;
            EXPECT_GT(test::MeanDifference(destination, arrived, centre), 20.0) << label;
        }
    }
}

TEST_F(D3DRingsRenderTest, FullCohesionTurnsThePictureAsOneSheet) {
    // With every ring turning together about the same axis, four rings give the picture
    // of one ring, up to the seams between cells.
    host.SetFloat(P::Cohesion, 1.0f);
    host.SetFloat(P::Depth, 0.0f);
    host.SetChoice(P::Background, 2);
    host.SetBool(P::Reverse, false);
    host.SetFloat(P::Frames, 0.0f);
    test::TestFrame sheet(64, 48);
    ASSERT_TRUE(Render(0.3, sheet));
    host.SetFloat(P::Frames, 0.25f); // 4.5 -> 4 rings
    test::TestFrame rings(64, 48);
    ASSERT_TRUE(Render(0.3, rings));
    EXPECT_LT(test::MeanDifference(sheet, rings, {0, 0, 64, 48}), 2.0);
    EXPECT_GT(test::CountPixels(sheet, {0, 0, 64, 48}, 0u), 64 * 6); // it has turned
}

// Opaque pixels of one column: the height of the picture there.
int CoveredRows(const test::TestFrame& frame, int x) {
    return frame.height() - test::CountPixels(frame, {x, 0, x + 1, frame.height()}, 0u);
}

TEST_F(D3DRingsRenderTest, SharesTheLouverGridsCameraWithTheTiltMirrored) {
    // Halfway, at half sway, a tilt point x = 1 turns the louver grid's right side towards
    // the eye (taller on screen) and the rotating frames' right side away; x = 0 the other
    // way round. Every piece lies flat at that moment in both set-ups.
    D3DMNJalousie grid;
    test::TestHost gridHost;
    test::SetDefaults(gridHost, &grid);
    gridHost.SetFloat(D3DMNJalousieParam::Columns, 0.06f); // 2 columns, 1 row
    gridHost.SetFloat(D3DMNJalousieParam::Rows, 0.0f);
    gridHost.SetFloat(D3DMNJalousieParam::Cohesion, 0.0f);
    gridHost.SetFloat(D3DMNJalousieParam::Depth, 0.5f);
    gridHost.SetChoice(D3DMNJalousieParam::Background, 2);

    host.SetFloat(P::Frames, 0.1f); // 2 rings
    host.SetFloat(P::Cohesion, 0.0f);
    host.SetFloat(P::Depth, 0.5f);
    host.SetChoice(P::Background, 2);

    for (const float x : {0.0f, 1.0f}) {
        gridHost.SetPoint(D3DMNJalousieParam::Tilt, x, 0.5f);
        host.SetPoint(P::Tilt, x, 0.5f);
        test::TestFrame gridFrame(64, 48);
        RenderInfo info{0, 0, 0.5};
        ASSERT_TRUE(
            grid.Render(&gridHost, outgoing.desc(), incoming.desc(), gridFrame.desc(), &info));
        test::TestFrame ringsFrame(64, 48);
        ASSERT_TRUE(Render(0.5, ringsFrame));

        const bool gridRightNearer = CoveredRows(gridFrame, 40) > CoveredRows(gridFrame, 23);
        const bool ringsRightNearer = CoveredRows(ringsFrame, 40) > CoveredRows(ringsFrame, 23);
        EXPECT_EQ(gridRightNearer, x == 1.0f) << "x " << x;
        EXPECT_EQ(ringsRightNearer, x == 0.0f) << "x " << x;
    }
}

TEST_F(D3DRingsRenderTest, ReadsEachParameterOnceByItsType) {
    const test::ParamReads expected = {{0, ParamType::Float}, {1, ParamType::Float},
                                       {2, ParamType::Float}, {5, ParamType::Choice},
                                       {6, ParamType::Bool},  {7, ParamType::Choice},
                                       {4, ParamType::Point}, {3, ParamType::Float}};
    ExpectReads(0.4, expected);
}

} // namespace
} // namespace veltrane
