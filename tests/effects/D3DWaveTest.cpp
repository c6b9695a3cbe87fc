#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/D3DWave.h"
#include "effects/D3DWaveParams.h"
#include "effects/EffectRenderFixture.h"
#include "render3d/MathUtil.h"
#include "render3d/QuadFace.h"
#include "render3d/QuadMesh.h"

namespace veltrane {
namespace {

constexpr double kHalfPi = 1.5707963267948966;

QuadFace FaceAtHeights(double top, double bottom, double z) {
    QuadFace face;
    face.SetCorners({-1, top, z}, {1, top, z}, {1, bottom, z}, {-1, bottom, z});
    return face;
}

TEST(D3DWaveTest, ShapeCarpetReplacesDepthWithTheBend) {
    QuadMesh mesh;
    mesh.AddFace(FaceAtHeights(1.0, 0.0, 5.0)); // the old depth is discarded
    mesh.AddFace(FaceAtHeights(0.0, -1.0, -2.0));
    D3DWave::ShapeCarpet(&mesh, 1.0);
    const auto faces = mesh.Faces();
    EXPECT_DOUBLE_EQ(faces[0].corners[0].z, kHalfPi);
    EXPECT_DOUBLE_EQ(faces[0].corners[3].z, 0.0);
    EXPECT_DOUBLE_EQ(faces[1].corners[2].z, -kHalfPi);
    EXPECT_DOUBLE_EQ(faces[1].corners[2].y, -1.0);

    D3DWave::ShapeCarpet(&mesh, 0.5);
    EXPECT_DOUBLE_EQ(mesh.Faces()[0].corners[1].z, 0.5 * kHalfPi);
}

TEST(D3DWaveTest, DefaultsHalfwayPutTheEdgesOnTheSinePath) {
    // Defaults: P = 0.045 (single precision), depth b = 12.5; at t = 0.5 the easing leaves
    // V = 0.5, so a = (0.5 - P) / (1 - P).
    const double p = double(float(0.5 * double(0.07f) + double(0.01f)));
    const double a = (0.5 - p) / (1.0 - p);
    EXPECT_NEAR(a, 0.47644, 1e-5);
    EXPECT_DOUBLE_EQ(EaseInOut(0.5, double(1.8f), double(0.4f)), 0.5);

    QuadMesh mesh;
    mesh.AddFace(FaceAtHeights(1.0, -1.0, 0.0));
    D3DWave::ShapeCarpet(&mesh, 1.0);
    QuadFace face = mesh.Faces()[0];
    D3DWave::WaveFace(&face, a, 12.5);
    struct Expected {
        int corner;
        double depth;
        double height;
    };
    const Expected cases[] = {{0, -4.3847, 0.73187},
                              {1, -4.3847, 0.73187},
                              {2, -7.5263, -0.73187},
                              {3, -7.5263, -0.73187}};
    for (const Expected& c : cases) {
        EXPECT_NEAR(face.corners[c.corner].z, c.depth, 1e-4) << c.corner;
        EXPECT_NEAR(face.corners[c.corner].y, c.height, 1e-5) << c.corner;
        EXPECT_DOUBLE_EQ(std::abs(face.corners[c.corner].x), 1.0);
    }
}

TEST(D3DWaveTest, WaveFaceLeavesFacesWithoutFourCornersAlone) {
    QuadFace face;
    face.corners = {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    D3DWave::WaveFace(&face, 0.5, 10.0);
    EXPECT_EQ(face.corners.size(), 3u);
    EXPECT_EQ(face.corners[0].z, 0.0);
}

TEST(D3DWaveTest, SpinMatrixIsTheTurnAboutTheViewAxis) {
    const double cases[][2] = {{0.0, 1.0}, {0.25, 1.0}, {0.5, -1.0}, {1.0, 0.3}};
    for (const auto& c : cases) {
        Matrix4 expected;
        expected.SetRotationZ(c[0] * 6.283185307179586 * c[1]);
        const Matrix4 spin = D3DWave::SpinMatrix(c[0], c[1]);
        for (int r = 0; r < 4; ++r) {
            for (int k = 0; k < 4; ++k) {
                EXPECT_DOUBLE_EQ(spin.m[r][k], expected.m[r][k]) << r << k;
            }
        }
    }
}

using D3DWaveRenderTest = test::EffectRenderFixture<D3DWave>;

TEST_F(D3DWaveRenderTest, TheEdgesOfTheTransitionShowTheHostFrames) {
    struct Case {
        double progress;
        bool reverse;
        bool showsOutgoing;
    };
    const Case cases[] = {{0.0, false, true},  {-0.5, false, true}, {1.0, false, false},
                          {1.5, false, false}, {0.0, true, true},   {1.0, true, false}};
    // Hosts hand all three frames in one row order; here bottom-up rows with padding.
    test::TestFrame from(64, 48, 8, /*bottomUp=*/true);
    test::TestFrame to(64, 48, 4, /*bottomUp=*/true);
    from.FillPattern(3);
    to.FillPattern(4);
    for (const Case& c : cases) {
        host.SetBool(D3DWaveParam::Reverse, c.reverse);
        test::TestFrame destination(64, 48, 12, /*bottomUp=*/true);
        destination.FillPadding(0xEE);
        RenderInfo info{0, 0, c.progress};
        ASSERT_TRUE(effect.Render(&host, from.desc(), to.desc(), destination.desc(), &info));
        EXPECT_TRUE(destination.SameAs(c.showsOutgoing ? from : to))
            << c.progress << (c.reverse ? " reversed" : "");
        EXPECT_TRUE(destination.PaddingIs(0xEE));
    }
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
}

TEST_F(D3DWaveRenderTest, HalfwayTheCarpetFliesSmallOverTheArrivingPicture) {
    // At t = 0.5 the strips lie 4.4 to 7.5 units behind the screen with heights within
    // +-0.732, so with the eye at 6 their picture stays within x in [-0.58, 0.58] and
    // y in [-0.33, 0.43] of the screen; the rest is the incoming frame untouched.
    test::TestFrame destination(64, 48);
    ASSERT_TRUE(Render(0.5, destination));
    int carpetPixels = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const double vx = (x / 63.0) * 2.0 - 1.0;
            const double vy = 1.0 - (y / 47.0) * 2.0;
            const bool outside = std::abs(vx) > 0.62 || vy > 0.47 || vy < -0.37;
            if (outside) {
                ASSERT_EQ(destination.Bgra(x, y), incoming.Bgra(x, y)) << x << "," << y;
            } else {
                carpetPixels += destination.Bgra(x, y) != incoming.Bgra(x, y);
            }
        }
    }
    EXPECT_GT(carpetPixels, 200);
}

TEST_F(D3DWaveRenderTest, ReadsEachParameterOnceByItsTypeAndFreesEverything) {
    const test::ParamReads expected = {
        {3, ParamType::Bool}, {0, ParamType::Float}, {1, ParamType::Float}, {2, ParamType::Float}};
    ExpectReads(0.3, expected);
    EXPECT_EQ(effect.renderer.allocator, nullptr);
    EXPECT_TRUE(effect.renderer.lights.empty());
    EXPECT_GT(host.memory().Allocations(), 0); // the strips' scratch images came from the host
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
    EXPECT_EQ(host.memory().References(), 0);
}

// Pixels of the destination that differ from the arriving picture: where the carpet is.
int CarpetPixels(const test::TestFrame& destination, const test::TestFrame& incoming) {
    int count = 0;
    for (int y = 0; y < destination.height(); ++y) {
        for (int x = 0; x < destination.width(); ++x) {
            count += destination.Bgra(x, y) != incoming.Bgra(x, y);
        }
    }
    return count;
}

TEST_F(D3DWaveRenderTest, DuringTheDelayTheSheetBendsWithoutFlying) {
    // t = 0.3 eases to V below 0.3; with delay raw 1 (P = 0.51) that is inside the
    // delay window: the top edge comes towards the eye and
    // overflows the frame, the bottom edge recedes and uncovers the arriving picture.
    // With delay raw 0 (P = 0.01) the sheet is already flying, small, in the middle.
    host.SetFloat(D3DWaveParam::Delay, 1.0f);
    test::TestFrame bent(64, 48);
    ASSERT_TRUE(Render(0.3, bent));
    EXPECT_NE(bent.Bgra(0, 0), incoming.Bgra(0, 0));
    EXPECT_NE(bent.Bgra(63, 0), incoming.Bgra(63, 0));
    EXPECT_EQ(bent.Bgra(0, 47), incoming.Bgra(0, 47));
    EXPECT_EQ(bent.Bgra(63, 47), incoming.Bgra(63, 47));

    host.SetFloat(D3DWaveParam::Delay, 0.0f);
    test::TestFrame flying(64, 48);
    ASSERT_TRUE(Render(0.3, flying));
    EXPECT_EQ(flying.Bgra(0, 0), incoming.Bgra(0, 0));
    EXPECT_EQ(flying.Bgra(63, 0), incoming.Bgra(63, 0));
    EXPECT_LT(CarpetPixels(flying, incoming), CarpetPixels(bent, incoming));
}

TEST_F(D3DWaveRenderTest, GreaterDepthFliesFarther) {
    int previous = 64 * 48 + 1;
    for (float depth : {0.0f, 0.5f, 1.0f}) {
        host.SetFloat(D3DWaveParam::Depth, depth);
        test::TestFrame destination(64, 48);
        ASSERT_TRUE(Render(0.6, destination));
        const int covered = CarpetPixels(destination, incoming);
        EXPECT_GT(covered, 0) << depth;
        EXPECT_LT(covered, previous) << depth;
        previous = covered;
    }
}

TEST_F(D3DWaveRenderTest, OppositeTiltsTurnInOppositeSenses) {
    // Over a picture that is symmetric left to right, the turn by +theta and by -theta
    // give mirror images of each other, and no tilt gives a picture symmetric itself.
    test::TestFrame symmetric(64, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int m = std::min(x, 63 - x);
            uint8_t* p = symmetric.At(x, y);
            p[0] = static_cast<uint8_t>(m * 8);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>((m / 4 + y / 4) % 2 ? 230 : 20);
            p[3] = 255;
        }
    }
    test::TestFrame plain(64, 48);
    plain.Fill(40, 40, 40, 255);
    auto render = [&](float tilt) {
        host.SetFloat(D3DWaveParam::Tilt, tilt);
        test::TestFrame destination(64, 48);
        RenderInfo info{0, 0, 0.55};
        effect.Render(&host, symmetric.desc(), plain.desc(), destination.desc(), &info);
        return destination;
    };
    // Fraction of pixels that match their mirror partner within a few levels (the
    // sampling positions are not exactly symmetric to the last bit).
    auto mirrorMatch = [](const test::TestFrame& a, const test::TestFrame& b) {
        int close = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                int worst = 0;
                for (int c = 0; c < 4; ++c) {
                    worst = std::max(worst, std::abs(int(a.At(x, y)[c]) - b.At(63 - x, y)[c]));
                }
                close += worst <= 24;
            }
        }
        return close / (64.0 * 48.0);
    };
    const test::TestFrame left = render(0.0f);
    const test::TestFrame right = render(1.0f);
    const test::TestFrame none = render(0.5f);
    EXPECT_GT(mirrorMatch(left, right), 0.97);
    EXPECT_GT(mirrorMatch(none, none), 0.97);
    EXPECT_LT(mirrorMatch(left, left), 0.9); // a turned sheet is not symmetric itself
}

} // namespace
} // namespace veltrane
