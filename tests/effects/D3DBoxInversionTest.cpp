#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "effects/D3DBoxInversion.h"
#include "effects/D3DBoxInversionParams.h"
#include "effects/EffectRenderFixture.h"
#include "render3d/QuadMeshCreator.h"

namespace veltrane {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTolerance = 1e-12;

// The box every frame folds: the screen rectangle of aspect 1 in z = 0, as deep as wide.
QuadMesh ScreenBox(double frontZ = 0.0, double depth = -2.0) {
    return QuadMeshCreator().CreateBox({-1, 1, frontZ}, {1, 1, frontZ}, {1, -1, frontZ},
                                       {-1, -1, frontZ}, depth, nullptr, nullptr, MirrorLeftRight);
}

struct Span {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
};

// The extent of a face's corners along x, y and z.
struct Extent {
    Span axis[3];
};

Extent ExtentOf(const QuadFace& face) {
    Extent e;
    for (const Vector3D& c : face.corners) {
        const double v[3] = {c.x, c.y, c.z};
        for (int k = 0; k < 3; ++k) {
            e.axis[k].lo = std::min(e.axis[k].lo, v[k]);
            e.axis[k].hi = std::max(e.axis[k].hi, v[k]);
        }
    }
    return e;
}

Vector3D NormalOf(const QuadFace& face) {
    return FaceNormal(face.corners[0], face.corners[3], face.corners[1]);
}

TEST(D3DBoxInversionTest, HalfFoldedTheBoxIsAFlatCrossInTheScreenPlane) {
    const QuadMesh net = D3DBoxInversion::FoldBox(ScreenBox(), 0.5);
    ASSERT_EQ(net.faces.size(), 6u);
    struct Expected {
        int face;
        double xLo, xHi, yLo, yHi;
    };
    // Front in the middle, right and left flaps beside it, bottom below, top above it and
    // the back face stacked on the top face.
    const Expected cases[] = {{0, -1, 1, -1, 1},  {1, 1, 3, -1, 1}, {2, -1, 1, 3, 5},
                              {3, -3, -1, -1, 1}, {4, -1, 1, 1, 3}, {5, -1, 1, -3, -1}};
    for (const Expected& c : cases) {
        const Extent e = ExtentOf(net.faces[c.face]);
        EXPECT_NEAR(e.axis[0].lo, c.xLo, kTolerance) << c.face;
        EXPECT_NEAR(e.axis[0].hi, c.xHi, kTolerance) << c.face;
        EXPECT_NEAR(e.axis[1].lo, c.yLo, kTolerance) << c.face;
        EXPECT_NEAR(e.axis[1].hi, c.yHi, kTolerance) << c.face;
        EXPECT_NEAR(e.axis[2].lo, 0.0, kTolerance) << c.face;
        EXPECT_NEAR(e.axis[2].hi, 0.0, kTolerance) << c.face;
        // Every face shows its outer side, the leaving picture, to the eye.
        EXPECT_NEAR(NormalOf(net.faces[c.face]).z, 1.0, kTolerance) << c.face;
    }
}

TEST(D3DBoxInversionTest, FullyFoldedTheBoxIsMirroredInTheScreenPlane) {
    const QuadMesh box = ScreenBox();
    const QuadMesh folded = D3DBoxInversion::FoldBox(box, 1.0);
    ASSERT_EQ(folded.faces.size(), 6u);
    for (int f = 0; f < 6; ++f) {
        // Each face's corners are the closed box's corners with z negated, as a set.
        for (const Vector3D& c : folded.faces[f].corners) {
            const bool matched = std::any_of(
                box.faces[f].corners.begin(), box.faces[f].corners.end(), [&](const Vector3D& o) {
                    return std::abs(o.x - c.x) < kTolerance && std::abs(o.y - c.y) < kTolerance &&
                           std::abs(-o.z - c.z) < kTolerance;
                });
            EXPECT_TRUE(matched) << "face " << f << " corner " << c.x << "," << c.y << "," << c.z;
        }
    }
    // The back face's two turns add up to a full one: it moved forward by twice the depth,
    // corner for corner, and still faces away from the eye, so its inner side (the arriving
    // picture) faces the viewer.
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(folded.faces[2].corners[k].x, box.faces[2].corners[k].x, kTolerance);
        EXPECT_NEAR(folded.faces[2].corners[k].y, box.faces[2].corners[k].y, kTolerance);
        EXPECT_NEAR(folded.faces[2].corners[k].z, 2.0, kTolerance);
    }
    const double expectedNormalX[6] = {0, -1, 0, 1, 0, 0};
    const double expectedNormalZ[6] = {1, 0, -1, 0, 0, 0};
    for (int f = 0; f < 6; ++f) {
        const Vector3D n = NormalOf(folded.faces[f]);
        EXPECT_NEAR(n.x, expectedNormalX[f], kTolerance) << f;
        EXPECT_NEAR(n.z, expectedNormalZ[f], kTolerance) << f;
    }
}

TEST(D3DBoxInversionTest, NoFoldLeavesTheBoxClosedAndTheSidesSwingOutwardsFirst) {
    const QuadMesh box = ScreenBox();
    const QuadMesh closed = D3DBoxInversion::FoldBox(box, 0.0);
    for (int f = 0; f < 6; ++f) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(closed.faces[f].corners[k].x, box.faces[f].corners[k].x, kTolerance);
            EXPECT_NEAR(closed.faces[f].corners[k].y, box.faces[f].corners[k].y, kTolerance);
            EXPECT_NEAR(closed.faces[f].corners[k].z, box.faces[f].corners[k].z, kTolerance);
        }
    }
    // A little fold: each flap's far edge has moved away from the box, outwards.
    const QuadMesh opening = D3DBoxInversion::FoldBox(box, 0.1);
    EXPECT_GT(ExtentOf(opening.faces[1]).axis[0].hi, 1.0);
    EXPECT_LT(ExtentOf(opening.faces[3]).axis[0].lo, -1.0);
    EXPECT_GT(ExtentOf(opening.faces[4]).axis[1].hi, 1.0);
    EXPECT_LT(ExtentOf(opening.faces[5]).axis[1].lo, -1.0);
    // The back face stays hinged on the top face's far edge at every fold.
    for (double fold : {0.1, 0.3, 0.5, 0.8, 1.0}) {
        const QuadMesh m = D3DBoxInversion::FoldBox(box, fold);
        for (int k = 0; k < 2; ++k) {
            const Vector3D back = m.faces[2].corners[k];
            const Vector3D top = m.faces[4].corners[1 - k];
            EXPECT_NEAR(back.y, top.y, kTolerance) << fold;
            EXPECT_NEAR(back.z, top.z, kTolerance) << fold;
        }
    }
}

TEST(D3DBoxInversionTest, HingesPassThroughDepthZeroWhereverTheFrontLies) {
    // Front at z = 1, back at z = -1: the right flap turns about x = 1, z = 0, so half
    // folded it lies in z = 0 from x = 0 to x = 2 while the front stays at z = 1.
    const QuadMesh net = D3DBoxInversion::FoldBox(ScreenBox(1.0, -1.0), 0.5);
    const Extent front = ExtentOf(net.faces[0]);
    const Extent right = ExtentOf(net.faces[1]);
    EXPECT_NEAR(front.axis[2].lo, 1.0, kTolerance);
    EXPECT_NEAR(right.axis[2].lo, 0.0, kTolerance);
    EXPECT_NEAR(right.axis[2].hi, 0.0, kTolerance);
    EXPECT_NEAR(right.axis[0].lo, 0.0, kTolerance);
    EXPECT_NEAR(right.axis[0].hi, 2.0, kTolerance);
}

TEST(D3DBoxInversionTest, OnlySixFaceBoxesFold) {
    for (int count : {0, 1, 5, 7}) {
        QuadMesh mesh;
        for (int i = 0; i < count; ++i) {
            mesh.AddFace(ScreenBox().faces[i % 6]);
        }
        EXPECT_TRUE(D3DBoxInversion::FoldBox(mesh, 0.5).faces.empty()) << count;
    }
}

void ExpectPoint(const Matrix4& m, Vector3D p, Vector3D expected, const char* what) {
    const Vector3D q = m.TransformPoint(p);
    EXPECT_NEAR(q.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(q.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(q.z, expected.z, 1e-9) << what;
}

TEST(D3DBoxInversionTest, CameraSwaysMostHalfwayAndEndsOneBoxDepthBack) {
    const double b = 1.45;
    const double halfway = -10.0 * b - 2.0 * std::sin(kPi / 4.0);
    // No turn at the sway point (0.5, 0.5): a pure move away and down.
    ExpectPoint(D3DBoxInversion::CameraSwayFold(0.0, b, 0.2, 0.9, 1.0), {0.3, -0.4, 0.5},
                {0.3, -0.4, 0.5}, "start");
    ExpectPoint(D3DBoxInversion::CameraSwayFold(0.5, b, 0.5, 0.5, 1.0), {0.3, -0.4, 0.5},
                {0.3, -0.4 - double(0.6f) * b, 0.5 + halfway}, "halfway");
    ExpectPoint(D3DBoxInversion::CameraSwayFold(1.0, b, 0.2, 0.9, 1.0), {0.3, -0.4, 2.0},
                {0.3, -0.4, 0.0}, "end");
    ExpectPoint(D3DBoxInversion::CameraSwayFold(1.0, b, 0.2, 0.9, 1.5), {0.0, 0.0, 3.0},
                {0.0, 0.0, 0.0}, "end, aspect 1.5");

    // Sway point (1, 0.5) at t = 0.5, b = 1: a = pi/2 * 0.3 about z then about y, no turn
    // about x; the point (1, 0, 0) goes to (cos^2 a, -sin a, sin a cos a), then is moved.
    const double a = (kPi / 2.0) * double(0.3f);
    ExpectPoint(D3DBoxInversion::CameraSwayFold(0.5, 1.0, 1.0, 0.5, 1.0), {1.0, 0.0, 0.0},
                {std::cos(a) * std::cos(a), -std::sin(a) - double(0.6f),
                 std::sin(a) * std::cos(a) - 10.0 - 2.0 * std::sin(kPi / 4.0)},
                "turned towards x");
    // Sway point (0.5, 1): r = pi/2 * 0.2 about x only; (0, 1, 0) goes to (0, cos r, -sin r).
    const double r = (kPi / 2.0) * double(0.2f);
    ExpectPoint(D3DBoxInversion::CameraSwayFold(0.5, 1.0, 0.5, 1.0, 1.0), {0.0, 1.0, 0.0},
                {0.0, std::cos(r) - double(0.6f), -std::sin(r) - 10.0 - 2.0 * std::sin(kPi / 4.0)},
                "turned towards y");
}

using Param = D3DBoxInversionParam;

using D3DBoxInversionRenderTest = test::EffectRenderFixture<D3DBoxInversion>;

TEST_F(D3DBoxInversionRenderTest, HalfwayTheNetShowsACrossOverTheTransparentBackground) {
    // Depth raw 1 (sway 1.6), no turn: at t = 0.5 the flat net lies 10 * 1.6 + 2 sin(pi/4)
    // units back and 0.96 down, scaled by 6 / (6 + 17.414) on the screen. The net's squares
    // are two units wide; their centres sit on a grid of columns x = -2, 0, 2 and rows
    // y = -2 .. 4. The cross covers the middle column and the middle row; the six squares
    // beside the top, bottom and back faces stay empty.
    host.SetFloat(Param::Depth, 1.0f);
    host.SetPoint(Param::Tilt, 0.5f, 0.5f);
    const test::TestFrame frame = Render(0.5);
    const double distance = 10.0 * 1.6 + 2.0 * std::sin(kPi / 4.0);
    const double scale = 6.0 / (6.0 + distance);
    struct Square {
        int x, y;
        bool covered;
    };
    const Square squares[] = {{0, 0, true},   {2, 0, true},    {-2, 0, true}, {0, -2, true},
                              {0, 2, true},   {0, 4, true},    {2, 2, false}, {-2, 2, false},
                              {2, -2, false}, {-2, -2, false}, {2, 4, false}, {-2, 4, false}};
    for (const Square& s : squares) {
        const double vx = s.x * scale;
        const double vy = (s.y - double(0.6f) * 1.6) * scale;
        const int px = static_cast<int>(std::lround((vx + 1.0) * 0.5 * 63.0));
        const int py = static_cast<int>(std::lround((1.0 - vy) * 0.5 * 47.0));
        ASSERT_TRUE(px >= 0 && px < 64 && py >= 0 && py < 48) << s.x << "," << s.y;
        if (s.covered) {
            EXPECT_EQ(frame.Bgra(px, py) >> 24, 0xFFu) << s.x << "," << s.y;
        } else {
            EXPECT_EQ(frame.Bgra(px, py), 0u) << s.x << "," << s.y;
        }
    }
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
}

TEST_F(D3DBoxInversionRenderTest, NearTheEndTheOldBackFaceFillsTheScreenWithTheArrivingPicture) {
    // Just before t = 1 the camera has nearly backed off by the box depth and the folded
    // box's back face covers the screen, showing the arriving picture upright.
    const test::TestFrame frame = Render(0.999);
    int close = 0;
    for (int y = 4; y < 44; ++y) {
        for (int x = 4; x < 60; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(int(frame.At(x, y)[c]) - incoming.At(x, y)[c]));
            }
            close += worst <= 40;
        }
    }
    EXPECT_GT(close, 40 * 56 * 9 / 10);
}

// A picture symmetric left to right.
void FillSymmetric(test::TestFrame& frame, int seed) {
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const int m = std::min(x, frame.width() - 1 - x);
            uint8_t* p = frame.At(x, y);
            p[0] = static_cast<uint8_t>(m * 8 + seed * 40);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>((m / 4 + y / 4) % 2 ? 230 : 20);
            p[3] = 255;
        }
    }
}

// Fraction of pixels that match their mirror partner within a few levels (the sampling
// positions are not exactly symmetric to the last bit).
double MirrorMatch(const test::TestFrame& a, const test::TestFrame& b) {
    int close = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                worst =
                    std::max(worst, std::abs(int(a.At(x, y)[c]) - b.At(a.width() - 1 - x, y)[c]));
            }
            close += worst <= 24;
        }
    }
    return close / double(a.width() * a.height());
}

TEST_F(D3DBoxInversionRenderTest, LeftAndRightPresetsAreMirrorImages) {
    FillSymmetric(outgoing, 1);
    FillSymmetric(incoming, 2);
    const std::pair<const char*, const char*> pairs[] = {{"Face Top Left", "Face Top Right"},
                                                         {"Face Bottom Left", "Face Bottom Right"}};
    for (const auto& [leftName, rightName] : pairs) {
        int left = -1;
        int right = -1;
        for (int p = 0; effect.GetPresetName(p) != nullptr; ++p) {
            left = std::string(effect.GetPresetName(p)) == leftName ? p : left;
            right = std::string(effect.GetPresetName(p)) == rightName ? p : right;
        }
        ASSERT_GE(left, 0);
        ASSERT_GE(right, 0);
        for (double t : {0.3, 0.5, 0.7}) {
            ASSERT_TRUE(test::ApplyPreset(host, &effect, left));
            const test::TestFrame a = Render(t);
            ASSERT_TRUE(test::ApplyPreset(host, &effect, right));
            const test::TestFrame b = Render(t);
            EXPECT_GT(MirrorMatch(a, b), 0.97) << leftName << " at " << t;
            EXPECT_LT(MirrorMatch(a, a), 0.9) << leftName << " is turned, not symmetric";
        }
    }
}

TEST_F(D3DBoxInversionRenderTest, ReadsEachParameterOnceByItsType) {
    const test::ParamReads expected = {{0, ParamType::Float},
                                       {2, ParamType::Point},
                                       {1, ParamType::Float},
                                       {3, ParamType::Bool},
                                       {4, ParamType::Choice}};
    ExpectReads(0.3, expected);
    EXPECT_TRUE(effect.renderer.lights.empty());
}

} // namespace
} // namespace veltrane
