#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effects/D3DComb.h"
#include "effects/D3DCombParams.h"
#include "effects/EffectRenderFixture.h"

namespace veltrane {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTolerance = 1e-12;

// A horizontal tooth: full width, from y = 0.5 down to y = 0, centroid (0, 0.25, 0).
QuadFace HorizontalTooth() {
    QuadFace face;
    face.SetCorners({-1, 0.5, 0}, {1, 0.5, 0}, {1, 0, 0}, {-1, 0, 0});
    return face;
}

// A vertical tooth: full height, from x = 0.5 to x = 1, centroid (0.75, 0, 0).
QuadFace VerticalTooth() {
    QuadFace face;
    face.SetCorners({0.5, 1, 0}, {1, 1, 0}, {1, -1, 0}, {0.5, -1, 0});
    return face;
}

void ExpectNear(Vector3D actual, Vector3D expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

TEST(D3DCombTest, EachToothTurnsThenFliesAndShrinks) {
    // Four teeth without overlap run a quarter of the transition each; tooth 2 runs from
    // 0.5 to 0.75. Half of its run turns (turn share 0.5) up to pi/2 (factor 0.5), the
    // other half flies 2 units while it shrinks by 1 - q^3.
    struct Case {
        const char* what;
        int index;
        double t;
        Vector3D corner1; // where the tooth's top-right corner (1, 0.5, 0) goes
    };
    const double h = std::sqrt(0.5);
    const Case cases[] = {
        {"not started", 2, 0.5, {1, 0.5, 0}},
        {"half turned", 2, 0.5625, {h, 0.5, h}},
        // q = 0.5: scale 0.875 about (0, 0.25, 0), slid by +1, turned a quarter about y.
        {"half flown", 2, 0.6875, {0, 0.46875, 1.875}},
        // Done: shrunk to the centroid, slid by 2, turned a quarter.
        {"done", 2, 0.75, {0, 0.25, 2}},
        {"done long ago", 2, 1.0, {0, 0.25, 2}},
        // Tooth 1 runs from 0.25 to 0.5 and turns and flies the other way.
        {"odd, half turned", 1, 0.3125, {h, 0.5, -h}},
        {"odd, half flown", 1, 0.4375, {0, 0.46875, 0.125}},
    };
    for (const Case& c : cases) {
        QuadFace tooth = HorizontalTooth();
        D3DComb::AnimateTooth(&tooth, c.index, 4, c.t, /*aboutY=*/true, /*overlap=*/0.0,
                              /*stretch=*/false, /*flyDistance=*/2.0, /*turnShare=*/0.5,
                              /*turnFactor=*/0.5);
        ExpectNear(tooth.corners[1], c.corner1, c.what);
    }
}

TEST(D3DCombTest, VerticalTeethTurnAboutXAndSlideUpAndDown) {
    // One tooth, overlap 1: the run is the whole transition. At t = 0.75 the tooth has
    // turned by factor * pi = pi/4 and flown half way: slid by +1 in y, scaled 0.875.
    QuadFace tooth = VerticalTooth();
    D3DComb::AnimateTooth(&tooth, 0, 1, 0.75, /*aboutY=*/false, 1.0, false, 2.0, 0.5, 0.25);
    // Corner 1 (1, 1, 0): about the centroid (0.75, 0, 0) to (0.96875, 0.875, 0), slid to
    // y = 1.875, then turned by pi/4 about x: y' = y cos, z' = -y sin.
    const double h = std::sqrt(0.5);
    ExpectNear(tooth.corners[1], {0.96875, 1.875 * h, -1.875 * h}, "corner 1");
}

TEST(D3DCombTest, TurnShareAtTheEndsOfItsRange) {
    struct Case {
        double turnShare;
        double t;
        double angle; // expected turn about y, in units of pi * factor
        double slide;
    };
    // One tooth over the whole transition, factor 1, fly distance 1.
    const Case cases[] = {
        {1.0, 0.5, 0.5, 0.0},   // a turn share of 1 never flies: the turn takes the run
        {0.0, 0.25, 1.0, 0.25}, // a share of 0 turns fully at once and flies at once
        {0.25, 0.25, 1.0, 0.0}, // exactly at the share: fully turned, not flown
    };
    for (const Case& c : cases) {
        QuadFace tooth;
        tooth.SetCorners({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}); // centroid (0.5, 0, 0)
        D3DComb::AnimateTooth(&tooth, 0, 1, c.t, true, 1.0, false, 1.0, c.turnShare, 1.0);
        const double scale = 1.0 - c.slide * c.slide * c.slide;
        // Corner 1 sits 0.5 right of the centroid: after shrinking and sliding it is at
        // x = 0.5 + 0.5 scale + slide, then turned about y.
        const double x = 0.5 + 0.5 * scale + c.slide;
        const double angle = c.angle * kPi;
        EXPECT_NEAR(tooth.corners[1].x, std::cos(angle) * x, kTolerance) << c.turnShare;
        EXPECT_NEAR(tooth.corners[1].z, std::sin(angle) * x, kTolerance) << c.turnShare;
    }
}

TEST(D3DCombTest, StretchSpreadsTheTeethMostHalfway) {
    // One run over the whole transition with no turn (factor 0) and no flight before its
    // end (turn share 1): only the stretch moves the tooth, by its own distance from the
    // centre line times sin(pi t).
    struct Case {
        bool aboutY;
        double t;
        Vector3D shift;
    };
    const Case cases[] = {{true, 0.5, {0, 0.25, 0}},
                          {true, 1.0 / 6.0, {0, 0.125, 0}},
                          {true, 0.0, {0, 0, 0}},
                          {false, 0.5, {0.75, 0, 0}},
                          {false, 0.75, {0.75 * std::sqrt(0.5), 0, 0}}};
    for (const Case& c : cases) {
        QuadFace tooth = c.aboutY ? HorizontalTooth() : VerticalTooth();
        const QuadFace rest = tooth;
        D3DComb::AnimateTooth(&tooth, 0, 3, c.t, c.aboutY, 1.0, /*stretch=*/true, 1.0, 1.0, 0.0);
        for (int k = 0; k < 4; ++k) {
            ExpectNear(tooth.corners[k], rest.corners[k].Add(c.shift), "stretched");
        }
    }
}

TEST(D3DCombTest, OverlapOneMovesAllTeethTogether) {
    for (int index : {0, 3, 7}) {
        QuadFace tooth = HorizontalTooth();
        D3DComb::AnimateTooth(&tooth, index, 8, 0.25, true, 1.0, false, 0.0, 0.5, 0.5);
        // Half way through the shared turn phase: half of pi/2, signed by parity.
        const double angle = (index % 2 ? -1.0 : 1.0) * kPi / 4.0;
        ExpectNear(tooth.corners[1], {std::cos(angle), 0.5, std::sin(angle)}, "together");
    }
}

using D3DCombRenderTest = test::EffectRenderFixture<D3DComb>;

TEST_F(D3DCombRenderTest, ClosingCombsAreOpeningCombsPlayedBackwards) {
    // A Closing row is its Opening row with reverse on: its frame at progress u over
    // (X, Y) is the Opening frame at 1 - u over (Y, X), to the bit.
    const std::pair<const char*, const char*> pairs[] = {
        {"Opening Horizontal Combs", "Closing Horizontal Combs"},
        {"Opening Vertical Combs", "Closing Vertical Combs"},
        {"Fly Away", "Fly In"}};
    for (const auto& [opening, closing] : pairs) {
        bool sceneSeen = false; // not a comparison of two plain copies of a clip
        for (double u : {0.2, 0.45, 0.8, 0.95}) {
            ASSERT_TRUE(test::ApplyPreset(host, &effect, Preset(closing)));
            const test::TestFrame closed = Render(u, outgoing, incoming);
            ASSERT_TRUE(test::ApplyPreset(host, &effect, Preset(opening)));
            const test::TestFrame opened = Render(1.0 - u, incoming, outgoing);
            EXPECT_TRUE(closed.SameAs(opened)) << closing << " at " << u;
            sceneSeen = sceneSeen || (!closed.SameAs(outgoing) && !closed.SameAs(incoming));
        }
        EXPECT_TRUE(sceneSeen) << closing;
    }
}

TEST_F(D3DCombRenderTest, SlideLeftUncoversTheArrivingPictureFromTheRight) {
    // One tooth over the whole transition: at t = 0.3 it has flown (0.3 - 0.05) / 0.95 of
    // its 5 units to the left and spans x from about -2.3 to -0.33, so the right two
    // thirds of the frame show the arriving picture untouched and the left edge does not.
    ASSERT_TRUE(test::ApplyPreset(host, &effect, Preset("Slide Left")));
    const test::TestFrame frame = Render(0.3, outgoing, incoming);
    for (int y = 0; y < 48; ++y) {
        for (int x = 26; x < 64; ++x) {
            ASSERT_EQ(frame.Bgra(x, y), incoming.Bgra(x, y)) << x << "," << y;
        }
        if (y >= 4 && y < 44) { // the shrinking tooth leaves the outermost rows
            EXPECT_NE(frame.Bgra(2, y), incoming.Bgra(2, y)) << y;
        }
    }
}

TEST_F(D3DCombRenderTest, AtZeroTheTeethLieFlatAndShowTheLeavingPicture) {
    // The comb draws its scene at t = 0 exactly: the unmoved teeth, without glow (sin 0),
    // cover the frame with the leaving picture. With reverse on that is the host's
    // incoming picture, seen at progress 1.
    host.SetBool(D3DCombParam::Reverse, false);
    const test::TestFrame frame = Render(0.0, outgoing, incoming);
    EXPECT_GT(test::CountClosePixels(frame, outgoing, {0, 0, 64, 48}, 2), 64 * 48 * 95 / 100);
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
}

TEST_F(D3DCombRenderTest, ReadsEachParameterOnceByItsType) {
    const test::ParamReads expected = {
        {0, ParamType::Float}, {1, ParamType::Float}, {3, ParamType::Choice}, {4, ParamType::Bool},
        {2, ParamType::Float}, {5, ParamType::Bool},  {6, ParamType::Float},  {7, ParamType::Float},
        {8, ParamType::Float}, {9, ParamType::Float}, {10, ParamType::Float}};
    ExpectReads(0.4, expected);
}

} // namespace
} // namespace veltrane
