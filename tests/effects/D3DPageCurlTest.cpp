#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "effects/D3DPageCurl.h"
#include "effects/D3DPageCurlParams.h"
#include "effects/EffectRenderFixture.h"
#include "render3d/QuadFace.h"

namespace veltrane {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kStrips = 40;

// A flat sheet 2 units wide and high, cut into vertical strips (left to right) or
// horizontal strips (top to bottom) of equal size.
std::vector<QuadFace> Sheet(bool vertical, int n = kStrips) {
    std::vector<QuadFace> strips(n);
    const double w = 2.0 / n;
    for (int k = 0; k < n; ++k) {
        if (vertical) {
            const double l = -1.0 + k * w;
            strips[k].SetCorners({l, 1, 0}, {l + w, 1, 0}, {l + w, -1, 0}, {l, -1, 0});
        } else {
            const double top = 1.0 - k * w;
            strips[k].SetCorners({-1, top, 0}, {1, top, 0}, {1, top - w, 0}, {-1, top - w, 0});
        }
    }
    return strips;
}

void Curl(std::vector<QuadFace>& strips, bool aboutY, double t, bool fromFirst, bool negate) {
    if (aboutY) {
        D3DPageCurl::CurlStripsAboutY(&strips, t, fromFirst, negate);
    } else {
        D3DPageCurl::CurlStripsAboutX(&strips, t, fromFirst, negate);
    }
}

// The four ways a sheet is attached: which routine, which edge, and for each the corner
// of the sheet that stays on the attached edge and the corner on the edge that lifts.
struct Attachment {
    const char* name;
    bool aboutY;
    bool fromFirst;
    int attachedStrip, attachedCorner; // a corner on the attached edge
    int freeStrip, freeCorner;         // a corner on the free edge
};
const Attachment kAttachments[] = {
    {"left", true, true, 0, 0, kStrips - 1, 1},
    {"right", true, false, kStrips - 1, 1, 0, 0},
    {"top", false, true, 0, 0, kStrips - 1, 3},
    {"bottom", false, false, kStrips - 1, 3, 0, 0},
};

TEST(D3DPageCurlTest, TheAttachedEdgeStaysAndTheFreeEdgeComesTowardsTheEye) {
    for (const Attachment& a : kAttachments) {
        for (bool negate : {false, true}) {
            for (double t : {0.25, 0.5, 0.8}) {
                std::vector<QuadFace> strips = Sheet(a.aboutY);
                const Vector3D fixed = strips[a.attachedStrip].corners[a.attachedCorner];
                Curl(strips, a.aboutY, t, a.fromFirst, negate);
                const Vector3D after = strips[a.attachedStrip].corners[a.attachedCorner];
                EXPECT_NEAR(after.x, fixed.x, 1e-12) << a.name << " t " << t;
                EXPECT_NEAR(after.y, fixed.y, 1e-12) << a.name << " t " << t;
                EXPECT_NEAR(after.z, 0.0, 1e-12) << a.name << " t " << t;
                const double z = strips[a.freeStrip].corners[a.freeCorner].z;
                EXPECT_GT(negate ? -z : z, 0.1) << a.name << " t " << t << " negate " << negate;
            }
        }
    }
}

TEST(D3DPageCurlTest, HalfwayTheSheetIsAnEvenQuarterTurnArc) {
    // Every hinge, the attached edge's included, bends by pi/78: the free edge of a sheet
    // attached on the left lies at the end of 40 steps of 0.05 turned by pi/78 each.
    std::vector<QuadFace> strips = Sheet(true);
    D3DPageCurl::CurlStripsAboutY(&strips, 0.5, true, false);
    double x = -1.0;
    double z = 0.0;
    for (int k = 0; k < kStrips; ++k) {
        const double angle = (k + 1) * kPi / 78.0;
        x += 0.05 * std::cos(angle);
        z += 0.05 * std::sin(angle);
        const Vector3D edge = strips[k].corners[1];
        EXPECT_NEAR(edge.x, x, 1e-12) << k;
        EXPECT_NEAR(edge.z, z, 1e-12) << k;
        EXPECT_DOUBLE_EQ(edge.y, 1.0) << k;
    }
    EXPECT_NEAR(x, 0.2142, 1e-4);
    EXPECT_NEAR(z, 1.3162, 1e-4);
    // The turn between the first and the last strip is a quarter turn.
    const Vector3D first = strips[0].corners[1].Subtract(strips[0].corners[0]);
    const Vector3D last = strips[kStrips - 1].corners[1].Subtract(strips[kStrips - 1].corners[0]);
    EXPECT_NEAR(std::acos(Dot(first, last) / (Length(first) * Length(last))), kPi / 2.0, 1e-9);
}

TEST(D3DPageCurlTest, NearTheEndTheFirstStripStandsUpAndThePageLiesBeyondTheEdge) {
    std::vector<QuadFace> strips = Sheet(true);
    D3DPageCurl::CurlStripsAboutY(&strips, 0.999999, true, false);
    // The first strip stands at right angles to the screen on the attached edge.
    EXPECT_NEAR(strips[0].corners[1].x, -1.0, 1e-5);
    EXPECT_NEAR(strips[0].corners[1].z, 0.05, 1e-5);
    // The rest has rolled over the edge: the free edge ends 1.24 units beyond it, near
    // the screen plane, outside the frame.
    EXPECT_NEAR(strips[kStrips - 1].corners[1].x, -2.2407, 1e-4);
    EXPECT_NEAR(strips[kStrips - 1].corners[1].z, 0.0, 1e-4);
    for (const QuadFace& strip : strips) {
        EXPECT_LE(strip.Centroid().x, -0.95);
    }
}

TEST(D3DPageCurlTest, OppositeEdgesAndNegateGiveMirrorImages) {
    // Attached right is attached left mirrored in x; negate mirrors z; top and bottom
    // mirror each other in y. Strip k of one sheet pairs with strip n-1-k of the other.
    struct Pair {
        bool aboutY;
        bool negate;
        double t;
    };
    const Pair cases[] = {
        {true, false, 0.3}, {true, true, 0.7}, {false, false, 0.6}, {false, true, 0.95}};
    for (const Pair& c : cases) {
        std::vector<QuadFace> first = Sheet(c.aboutY);
        std::vector<QuadFace> last = Sheet(c.aboutY);
        std::vector<QuadFace> away = Sheet(c.aboutY);
        Curl(first, c.aboutY, c.t, true, c.negate);
        Curl(last, c.aboutY, c.t, false, c.negate);
        Curl(away, c.aboutY, c.t, true, !c.negate);
        for (int k = 0; k < kStrips; ++k) {
            const Vector3D p = first[k].Centroid();
            const Vector3D q = last[kStrips - 1 - k].Centroid();
            const Vector3D r = away[k].Centroid();
            EXPECT_NEAR(p.x, c.aboutY ? -q.x : q.x, 1e-9) << k;
            EXPECT_NEAR(p.y, c.aboutY ? q.y : -q.y, 1e-9) << k;
            EXPECT_NEAR(p.z, q.z, 1e-9) << k;
            EXPECT_NEAR(p.x, r.x, 1e-9) << k;
            EXPECT_NEAR(p.y, r.y, 1e-9) << k;
            EXPECT_NEAR(p.z, -r.z, 1e-9) << k;
        }
    }
}

TEST(D3DPageCurlTest, FlatAtTheStartAndNothingToBendWithOneStrip) {
    for (bool aboutY : {true, false}) {
        std::vector<QuadFace> strips = Sheet(aboutY);
        const std::vector<QuadFace> flat = strips;
        Curl(strips, aboutY, 0.0, true, false);
        for (int k = 0; k < kStrips; ++k) {
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(strips[k].corners[c].x, flat[k].corners[c].x, 1e-12);
                EXPECT_NEAR(strips[k].corners[c].y, flat[k].corners[c].y, 1e-12);
                EXPECT_EQ(strips[k].corners[c].z, 0.0);
            }
        }
        std::vector<QuadFace> one = Sheet(aboutY, 1);
        Curl(one, aboutY, 0.7, false, false);
        EXPECT_EQ(one[0].corners[1].x, 1.0);
        EXPECT_EQ(one[0].corners[1].z, 0.0);
        std::vector<QuadFace> none;
        Curl(none, aboutY, 0.7, true, true);
        EXPECT_TRUE(none.empty());
    }
}

using P = D3DPageCurlParam;

class D3DPageCurlRenderTest : public test::EffectRenderFixture<D3DPageCurl> {
protected:
    void FillPictures() override {
        // Ramps without hard edges, so that the flat page at t = 0 matches its picture
        // closely wherever the strip edges fall.
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = outgoing.At(x, y);
                p[0] = static_cast<uint8_t>(x * 3 + 20);
                p[1] = static_cast<uint8_t>(y * 4 + 20);
                p[2] = static_cast<uint8_t>(200 - x - y);
                p[3] = 255;
            }
        }
        incoming.FillPattern(2);
    }
};

TEST_F(D3DPageCurlRenderTest, AtZeroTheFlatPageIsDrawnAndBeforeItTheOutgoingPicture) {
    const test::TestFrame flat = Render(0.0);
    int worst = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            for (int c = 0; c < 4; ++c) {
                worst = std::max(worst, std::abs(int(flat.At(x, y)[c]) - outgoing.At(x, y)[c]));
            }
        }
    }
    EXPECT_LE(worst, 4);
    EXPECT_TRUE(Render(-0.01).SameAs(outgoing));
    EXPECT_TRUE(Render(1.0).SameAs(incoming));
}

TEST_F(D3DPageCurlRenderTest, HalfwayTheLiftedSideUncoversTheIncomingPicture) {
    // At t = 0.5 the sheet is a quarter-turn arc: the attached side still shows the page
    // and the side that lifts shows the incoming picture, towards the eye or away.
    struct Case {
        int edge;
        int x0, y0, x1, y1; // a band that must show the incoming picture untouched
        int px, py;         // a pixel on the attached side that shows the page
    };
    const Case cases[] = {
        {0, 46, 0, 64, 48, 1, 24}, // attached left, the right side lifts
        {1, 0, 0, 18, 48, 62, 24}, // attached right
        {2, 0, 35, 64, 48, 32, 1}, // attached top, the bottom lifts
        {3, 0, 0, 64, 13, 32, 46}, // attached bottom
    };
    for (bool away : {false, true}) {
        host.SetBool(P::PeelBack, away);
        for (const Case& c : cases) {
            host.SetChoice(P::PeelEdge, c.edge);
            const test::TestFrame half = Render(0.5);
            for (int y = c.y0; y < c.y1; ++y) {
                for (int x = c.x0; x < c.x1; ++x) {
                    ASSERT_EQ(half.Bgra(x, y), incoming.Bgra(x, y))
                        << "edge " << c.edge << " away " << away << " at " << x << "," << y;
                }
            }
            EXPECT_NE(half.Bgra(c.px, c.py), incoming.Bgra(c.px, c.py)) << c.edge;
        }
    }
}

TEST_F(D3DPageCurlRenderTest, OnlyFogStartsTheGlow) {
    host.SetFloat(P::Fog, 0.0f);
    host.SetFloat(P::Glow, 0.0f);
    const test::TestFrame plain = Render(0.4);
    const int plainAllocations = host.memory().Allocations();
    host.SetFloat(P::Glow, 1.0f);
    EXPECT_TRUE(Render(0.4).SameAs(plain));
    EXPECT_EQ(host.memory().Allocations(), 2 * plainAllocations); // no glow copy
    host.SetFloat(P::Fog, 0.5f);
    EXPECT_FALSE(Render(0.4).SameAs(plain));
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
}

TEST_F(D3DPageCurlRenderTest, ReadsEachParameterOnceByItsType) {
    const test::ParamReads expected = {{2, ParamType::Bool},
                                       {0, ParamType::Choice},
                                       {1, ParamType::Bool},
                                       {3, ParamType::Float},
                                       {4, ParamType::Float}};
    ExpectReads(0.4, expected);
}

} // namespace
} // namespace veltrane
