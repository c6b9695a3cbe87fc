#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "effects/D3DTwist.h"
#include "effects/D3DTwistParams.h"
#include "effects/EffectRenderFixture.h"

namespace veltrane {
namespace {

using P = D3DTwistParam;

Vector3D Apply(const Matrix4& m, Vector3D p) {
    return {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[0][3],
            m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3],
            m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z + m.m[2][3]};
}

TEST(D3DTwistTest, WorldMatrixTurnsThenFlipsThenPushes) {
    struct Case {
        const char* label;
        double t;
        bool turn, flip;
        double depth;
        Vector3D point;
        Vector3D expected;
    };
    const Case cases[] = {
        {"all off", 0.5, false, false, 0.0, {0.3, -0.7, 0.1}, {0.3, -0.7, 0.1}},
        {"turn is clockwise", 0.5, true, false, 0.0, {1.0, 0.0, 0.0}, {0.0, -1.0, 0.0}},
        {"turn ends half way round", 1.0, true, false, 0.0, {1.0, 0.5, 0.0}, {-1.0, -0.5, 0.0}},
        {"flip halfway is upside down", 0.5, false, true, 0.0, {0.2, 1.0, 0.0}, {0.2, -1.0, 0.0}},
        {"flip tips the top away first", 0.25, false, true, 0.0, {0.0, 1.0, 0.0}, {0, 0, -1.0}},
        {"push halfway", 0.5, false, false, 1.0, {0.0, 0.0, 0.0}, {0.0, 0.0, -5.0}},
        {"push follows sin(pi t)", 1.0 / 6.0, false, false, 0.5, {0, 0, 0}, {0, 0, -1.25}},
        // The turn acts before the flip: (1, 0) goes down to (0, -1), then the flip sends
        // it up to (0, 1) and the push back 5 units.
        {"turn, flip and push", 0.5, true, true, 1.0, {1.0, 0.0, 0.0}, {0.0, 1.0, -5.0}},
    };
    for (const Case& c : cases) {
        const Vector3D moved = Apply(D3DTwist::WorldMatrix(c.t, c.turn, c.flip, c.depth), c.point);
        EXPECT_NEAR(moved.x, c.expected.x, 1e-12) << c.label;
        EXPECT_NEAR(moved.y, c.expected.y, 1e-12) << c.label;
        EXPECT_NEAR(moved.z, c.expected.z, 1e-12) << c.label;
    }
}

TEST(D3DTwistTest, StripBacksFlipAcrossTheLineTheyEndMirroredIn) {
    EXPECT_EQ(D3DTwist::StripBackMirror(false, false), MirrorLeftRight);
    EXPECT_EQ(D3DTwist::StripBackMirror(false, true), MirrorTopBottom);
    EXPECT_EQ(D3DTwist::StripBackMirror(true, false), MirrorTopBottom);
    EXPECT_EQ(D3DTwist::StripBackMirror(true, true), MirrorLeftRight);
}

using D3DTwistRenderTest = test::EffectRenderFixture<D3DTwist, test::Pictures::Ramps>;

TEST_F(D3DTwistRenderTest, AtZeroTheFlatStripsShowTheOutgoingPicture) {
    // Progress 0 is drawn, not copied: the strips lie flat and fully lit over a
    // transparent background, whatever the options.
    host.SetFloat(P::Shading, 1.0f);
    host.SetBool(P::Turn, true);
    host.SetBool(P::Flip, true);
    host.SetFloat(P::Depth, 1.0f);
    host.SetChoice(P::Background, 2);
    test::TestFrame destination(64, 48);
    ASSERT_TRUE(Render(0.0, destination));
    EXPECT_LT(test::MeanDifference(destination, outgoing, {0, 0, 64, 48}), 1.0);
}

TEST_F(D3DTwistRenderTest, TheArrivingPictureEndsUprightAndInPlace) {
    // All strips turn together (cohesion 1); just before the end every strip is a hair
    // from its half turn, and whatever the axis and options the picture is the incoming
    // one, upright and where it belongs.
    host.SetFloat(P::Slices, 0.1f); // 4.9 -> 4 strips
    host.SetFloat(P::Cohesion, 1.0f);
    host.SetFloat(P::Shading, 0.0f);
    host.SetFloat(P::Depth, 0.0f);
    host.SetChoice(P::Background, 2);
    struct Case {
        int axis;
        bool turn, flip;
    };
    const Case cases[] = {{0, false, false}, {0, true, false}, {1, false, false},
                          {1, true, false},  {0, true, true},  {1, false, true}};
    for (const Case& c : cases) {
        host.SetChoice(P::Axis, c.axis);
        host.SetBool(P::Turn, c.turn);
        host.SetBool(P::Flip, c.flip);
        test::TestFrame destination(64, 48);
        ASSERT_TRUE(Render(0.9999, destination));
        EXPECT_LT(test::MeanDifference(destination, incoming, {2, 2, 62, 46}), 1.5)
            << "axis " << c.axis << (c.turn ? " turn" : "") << (c.flip ? " flip" : "");
    }
}

TEST_F(D3DTwistRenderTest, EveryUnlistedBackgroundChoiceIsTransparent) {
    // One strip, halfway, without the extra motions: it stands edge-on, so the left and
    // right margins show the background alone.
    host.SetFloat(P::Slices, 0.0f);
    host.SetBool(P::Turn, false);
    host.SetBool(P::Flip, false);
    host.SetFloat(P::Depth, 0.0f);
    const test::Region margin{0, 0, 20, 48};
    for (int choice : {2, 3, 7}) {
        host.SetChoice(P::Background, choice);
        test::TestFrame destination(64, 48);
        destination.Fill(1, 2, 3, 4);
        ASSERT_TRUE(Render(0.5, destination));
        EXPECT_EQ(test::CountPixels(destination, margin, 0x00000000u), 20 * 48) << choice;
    }
    host.SetBool(P::Reverse, true);
    host.SetChoice(P::Background, 0); // still the host's outgoing frame
    test::TestFrame destination(64, 48);
    ASSERT_TRUE(Render(0.5, destination));
    EXPECT_EQ(test::MeanDifference(destination, outgoing, margin), 0.0);
}

TEST_F(D3DTwistRenderTest, ReadsEachParameterOnceByItsType) {
    const test::ParamReads expected = {
        {0, ParamType::Float},  {1, ParamType::Float}, {2, ParamType::Float},
        {4, ParamType::Choice}, {7, ParamType::Bool},  {10, ParamType::Choice},
        {5, ParamType::Bool},   {6, ParamType::Bool},  {3, ParamType::Float},
        {8, ParamType::Float},  {9, ParamType::Float}};
    ExpectReads(0.4, expected);
}

} // namespace
} // namespace veltrane
