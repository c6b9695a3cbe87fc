#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "effects/D3DHalfRotate.h"
#include "effects/D3DHalfRotateParams.h"
#include "effects/EffectRenderFixture.h"

namespace veltrane {
namespace {

using P = D3DHalfRotateParam;

// Smooth pictures without hard edges (no ramp wraps round), so that pictures drawn through
// slightly different sampling positions still compare closely. `symmetric` makes the
// picture its own mirror image left to right.
void FillSmoothRamps(test::TestFrame& frame, int seed, bool symmetric = false) {
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const int m = symmetric ? std::min(x, frame.width() - 1 - x) * 2 : x;
            uint8_t* p = frame.At(x, y);
            p[0] = static_cast<uint8_t>(m * 3 + seed * 20);
            p[1] = static_cast<uint8_t>(y * 4 + seed * 20);
            p[2] = static_cast<uint8_t>(seed * 60 + m + y);
            p[3] = 255;
        }
    }
}

// The largest difference of any byte between two frames over the pixels at least
// `margin` away from the border.
int WorstDifference(const test::TestFrame& a, const test::TestFrame& b, int margin) {
    int worst = 0;
    for (int y = margin; y < a.height() - margin; ++y) {
        for (int x = margin; x < a.width() - margin; ++x) {
            const uint8_t* p = a.At(x, y);
            const uint8_t* q = b.At(x, y);
            for (int c = 0; c < 4; ++c) {
                worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
            }
        }
    }
    return worst;
}

// The share of pixels within a few levels of their mirror partner in the other frame.
double MirrorMatch(const test::TestFrame& a, const test::TestFrame& b) {
    int close = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const uint8_t* p = a.At(x, y);
            const uint8_t* q = b.At(a.width() - 1 - x, y);
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
            }
            close += worst <= 16;
        }
    }
    return close / double(a.width() * a.height());
}

class D3DHalfRotateTest : public test::EffectRenderFixture<D3DHalfRotate> {
protected:
    void SetUp() override {
        EffectRenderFixture::SetUp();
        host.SetFloat(P::Fog, 0.0f); // glow makes exact pictures hard to predict
    }

    void FillPictures() override {
        FillSmoothRamps(outgoing, 1);
        FillSmoothRamps(incoming, 2);
    }
};

TEST_F(D3DHalfRotateTest, NearTheEndTheCardShowsTheIncomingPictureUprightOnTheScreen) {
    // Whatever the hinge and axis, the half turn and the drift bring the card back onto
    // the screen with its back picture the right way round: the back mirror undoes the
    // turn's mirroring. A wrong mirror would reverse the 3-per-pixel ramp.
    struct Case {
        int orientation;
        float shift;
        bool clockwise;
    };
    const Case cases[] = {{0, 0.0f, false}, {0, 1.0f, true},  {0, 0.5f, false},
                          {1, 0.0f, true},  {1, 1.0f, false}, {1, 0.3f, true}};
    host.SetChoice(P::Background, 2);
    for (const Case& c : cases) {
        host.SetChoice(P::Orientation, c.orientation);
        host.SetFloat(P::Shift, c.shift);
        host.SetBool(P::Clockwise, c.clockwise);
        const test::TestFrame end = Render(0.999);
        EXPECT_LE(WorstDifference(end, incoming, 2), 12)
            << "orientation " << c.orientation << " shift " << c.shift;
    }
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
}

TEST_F(D3DHalfRotateTest, HalfwayACardTurningAboutItsCentreIsEdgeOn) {
    // Shift raw 0.5 puts the hinge on the card's centre line; at t = 0.5 the card stands
    // edge-on and the incoming background shows everywhere but a sliver.
    host.SetFloat(P::Shift, 0.5f);
    host.SetChoice(P::Background, 1);
    for (int orientation : {0, 1}) {
        host.SetChoice(P::Orientation, orientation);
        const test::TestFrame half = Render(0.5);
        int card = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                card += half.Bgra(x, y) != incoming.Bgra(x, y);
            }
        }
        EXPECT_LE(card, 2 * 64) << orientation;
    }
}

TEST_F(D3DHalfRotateTest, ClockwiseAndAnticlockwiseGiveMirrorImages) {
    // About the vertical centre line, over a picture symmetric left to right, the two
    // senses draw mirror images of each other.
    FillSmoothRamps(outgoing, 1, /*symmetric=*/true);
    FillSmoothRamps(incoming, 2, /*symmetric=*/true);
    host.SetFloat(P::Shift, 0.5f);
    host.SetChoice(P::Background, 2);
    host.SetBool(P::Clockwise, true);
    const test::TestFrame clockwise = Render(0.3);
    host.SetBool(P::Clockwise, false);
    const test::TestFrame anticlockwise = Render(0.3);
    // Pixels on the card's slanted edges may fall either side of the line in the two
    // pictures; everywhere else they match.
    EXPECT_GT(MirrorMatch(clockwise, anticlockwise), 0.97);
    EXPECT_LT(MirrorMatch(clockwise, clockwise), 0.9); // a turning card is not symmetric
}

TEST_F(D3DHalfRotateTest, TheGlowIsReleasedOnEveryWayOutRefusedMemoryIncluded) {
    // Refuse each host allocation of the frame in turn (the card's scratch picture, the
    // glow's blur, kernel and work image): every frame still renders, frees every block
    // and leaves the renderer without post-effects or lights.
    host.SetFloat(P::Fog, 1.0f);
    host.SetFloat(P::Glow, 1.0f);
    const int allocations = CountAllocations(0.4);
    ASSERT_GE(allocations, 4); // scratch, blur result, kernel, work image
    ExpectReleasedOnEveryRefusal(0.4, allocations);
}

TEST_F(D3DHalfRotateTest, ReadsEachParameterOnceByItsType) {
    const test::ParamReads expected = {{0, ParamType::Float},  {2, ParamType::Float},
                                       {7, ParamType::Choice}, {5, ParamType::Float},
                                       {6, ParamType::Float},  {3, ParamType::Choice},
                                       {1, ParamType::Float},  {4, ParamType::Bool}};
    ExpectReads(0.3, expected);
}

} // namespace
} // namespace veltrane
