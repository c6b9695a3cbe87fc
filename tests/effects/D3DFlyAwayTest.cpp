#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "effects/D3DFlyAway.h"
#include "effects/D3DFlyAwayParams.h"
#include "effects/EffectRenderFixture.h"
#include "imaging/ImageBuffer.h"
#include "imaging/ImageOps.h"

namespace veltrane {
namespace {

using P = D3DFlyAwayParam;

class D3DFlyAwayTest : public test::EffectRenderFixture<D3DFlyAway> {
protected:
    // Mean position, in pixels, of the pixels where the card covers the incoming picture.
    std::pair<double, double> CardCentre(const test::TestFrame& frame) const {
        double sx = 0.0;
        double sy = 0.0;
        int n = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (frame.Bgra(x, y) != incoming.Bgra(x, y)) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        }
        EXPECT_GT(n, 0);
        return {n > 0 ? sx / n : 0.0, n > 0 ? sy / n : 0.0};
    }
};

TEST_F(D3DFlyAwayTest, TheCardDriftsTowardsTheTargetPoint) {
    // The point's y runs up the screen: (0, 1) is the top-left corner. Without the vanish
    // fade and the glow, the pixels that differ from the incoming picture are the card's.
    host.SetBool(P::Vanish, false);
    host.SetFloat(P::Fog, 0.0f);
    host.SetFloat(P::Glow, 0.0f);
    struct Case {
        float x, y;
        int dx, dy; // expected side of the frame's centre: -1, 0 or +1 in pixel terms
    };
    const Case cases[] = {{0.0f, 1.0f, -1, -1},
                          {1.0f, 1.0f, 1, -1},
                          {0.0f, 0.0f, -1, 1},
                          {1.0f, 0.0f, 1, 1},
                          {0.5f, 0.5f, 0, 0}};
    for (const Case& c : cases) {
        host.SetPoint(P::FlightTarget, c.x, c.y);
        const auto [x, y] = CardCentre(Render(0.6));
        const double mx = x - 31.5;
        const double my = y - 23.5;
        if (c.dx == 0) {
            EXPECT_NEAR(mx, 0.0, 3.0) << c.x << "," << c.y;
            EXPECT_NEAR(my, 0.0, 3.0) << c.x << "," << c.y;
        } else {
            EXPECT_GT(mx * c.dx, 8.0) << c.x << "," << c.y;
            EXPECT_GT(my * c.dy, 5.0) << c.x << "," << c.y;
        }
    }
}

TEST_F(D3DFlyAwayTest, VanishCrossFadesTheWholeFrameToTheIncomingPicture) {
    // With vanish, every pixel of the frame without it, card included, is mixed with the
    // incoming picture: t^2 of the incoming one, 1 - t^2 of the rest.
    for (double t : {0.3, 0.7}) {
        host.SetBool(P::Vanish, false);
        test::TestFrame plain = Render(t);
        host.SetBool(P::Vanish, true);
        const test::TestFrame faded = Render(t);
        ImageBuffer a;
        ImageBuffer b;
        a.WrapFrame(incoming.desc());
        b.WrapFrame(plain.desc());
        const auto w = static_cast<float>(t * t);
        ASSERT_TRUE(ImageOps().Blend(&a, &b, &b, w, static_cast<float>(1.0 - w)));
        EXPECT_TRUE(faded.SameAs(plain)) << t;
    }
}

TEST_F(D3DFlyAwayTest, ReversedTheIncomingPictureFliesInOverTheOutgoingOne) {
    // Reverse swaps the pictures and runs the flight backwards: early on the outgoing
    // picture fills the background and the incoming card is far away, small.
    host.SetBool(P::Reverse, true);
    host.SetBool(P::Vanish, false);
    const test::TestFrame early = Render(0.2);
    int background = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            background += early.Bgra(x, y) == outgoing.Bgra(x, y);
        }
    }
    EXPECT_GT(background, 64 * 48 * 3 / 4);
    EXPECT_TRUE(Render(1.0).SameAs(incoming)); // the host's incoming frame at the end
    EXPECT_TRUE(Render(0.0).SameAs(outgoing));
}

TEST_F(D3DFlyAwayTest, TheGlowIsReleasedOnEveryWayOutRefusedMemoryIncluded) {
    host.SetFloat(P::Fog, 1.0f);
    host.SetFloat(P::Glow, 1.0f);
    const int allocations = CountAllocations(0.6);
    ASSERT_GE(allocations, 4); // scratch, blur result, kernel, work image
    ExpectReleasedOnEveryRefusal(0.6, allocations);
}

TEST_F(D3DFlyAwayTest, ReadsEachParameterOnceByItsType) {
    const test::ParamReads expected = {{0, ParamType::Float}, {1, ParamType::Point},
                                       {2, ParamType::Float}, {3, ParamType::Float},
                                       {4, ParamType::Bool},  {5, ParamType::Bool}};
    ExpectReads(0.4, expected);
    EXPECT_NE(effect.renderer.flags & TwoSided, 0);
}

} // namespace
} // namespace veltrane
