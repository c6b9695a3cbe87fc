#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <string>
#include <utility>

#include "effects/D3DLayers.h"
#include "effects/D3DLayersParams.h"
#include "effects/EffectRenderFixture.h"
#include "render3d/QuadMeshCreator.h"

namespace veltrane {
namespace {

constexpr double kTolerance = 1e-12;

// Slice `index` of two horizontal slices (the top one, or the bottom one), as a box.
QuadMesh SliceBox(int index, bool vertical = false) {
    const QuadMesh grid = QuadMeshCreator().CreateGrid(GridSpec{
        .texWidth = 64,
        .texHeight = 48,
        .corners = {Vector3D{-1, 1, 0}, Vector3D{1, 1, 0}, Vector3D{1, -1, 0}, Vector3D{-1, -1, 0}},
        .cols = vertical ? 2 : 1,
        .rows = vertical ? 1 : 2,
        .backMirror = vertical ? MirrorTopBottom : MirrorLeftRight,
        .order = GridOrder::Serpentine,
    });
    return QuadMeshCreator().ExtrudeFaces(grid)[index];
}

Vector3D Offset(const Vector3D& a, const Vector3D& b) {
    return a.Subtract(b);
}

TEST(D3DLayersTest, AFinishedTurnPutsTheFarFaceWhereTheFrontWas) {
    for (bool vertical : {false, true}) {
        QuadMesh box = SliceBox(0, vertical);
        const QuadFace front = box.faces[0];
        D3DLayers::AnimateBox(&box, 0, 1, 1.0, /*aboutY=*/!vertical, 0.0, false, false, false, 0.0);
        const QuadFace& far = box.faces[2];
        // Every corner of the far face lands on a corner of the old front face.
        for (const Vector3D& c : far.corners) {
            bool found = false;
            for (const Vector3D& f : front.corners) {
                found =
                    found || (std::abs(c.x - f.x) < kTolerance &&
                              std::abs(c.y - f.y) < kTolerance && std::abs(c.z - f.z) < kTolerance);
            }
            EXPECT_TRUE(found) << (vertical ? "vertical " : "horizontal ") << c.x << "," << c.y
                               << "," << c.z;
        }
        // It faces the eye; the old front faces away.
        EXPECT_NEAR(FaceNormal(far.corners[0], far.corners[3], far.corners[1]).z, 1.0, kTolerance);
        EXPECT_NEAR(
            FaceNormal(box.faces[0].corners[0], box.faces[0].corners[3], box.faces[0].corners[1]).z,
            -1.0, kTolerance);
    }
}

TEST(D3DLayersTest, TurnSenseFollowsTurnRightAndAlternate) {
    // A quarter turn about y: the front's right edge swings towards the eye for a positive
    // turn and away from it for a negative one.
    struct Case {
        int index;
        bool turnRight;
        bool alternate;
        bool towardsEye;
    };
    const Case cases[] = {{0, false, false, true}, {1, false, false, true}, {0, true, false, false},
                          {1, true, false, false}, {0, false, true, true},  {1, false, true, false},
                          {0, true, true, false},  {1, true, true, true}};
    for (const Case& c : cases) {
        QuadMesh box = SliceBox(c.index);
        const Vector3D centre = box.Centroid();
        // Overlap 1: every box is half way through its turn at t = 0.5.
        D3DLayers::AnimateBox(&box, c.index, 2, 0.5, true, 1.0, c.turnRight, false, c.alternate,
                              0.0);
        const double dz = Offset(box.faces[0].corners[1], centre).z;
        EXPECT_NEAR(std::abs(dz), 1.0, kTolerance);
        EXPECT_EQ(dz > 0.0, c.towardsEye) << c.index << c.turnRight << c.alternate;
    }
}

TEST(D3DLayersTest, StretchAndWobbleMoveTheBoxCentre) {
    // A turn about the box's own centre keeps the centre in place; only the stretch
    // (across the slices, by the centre's own coordinate times sin(pi t)) and the wobble
    // (sin(2a) times the amplitude, sign flipped for alternate odd boxes) move it.
    struct Case {
        const char* what;
        int index;
        bool vertical;
        double t;
        bool stretch;
        bool alternate;
        double wobble;
        double overlap;
    };
    const Case cases[] = {
        {"stretch horizontal", 0, false, 0.5, true, false, 0.0, 1.0},
        {"stretch vertical", 1, true, 0.5, true, false, 0.0, 1.0},
        {"stretch at the end", 0, false, 1.0, true, false, 0.0, 1.0},
        {"wobble a quarter through", 0, false, 0.25, false, false, 2.0, 1.0},
        {"wobble, odd box alternating", 1, false, 0.25, false, true, 2.0, 1.0},
        {"wobble half through", 0, false, 0.5, false, false, 2.0, 1.0},
        {"wobble three quarters", 0, false, 0.75, false, false, 2.0, 1.0},
        {"wobble after the run", 0, false, 0.75, false, false, 2.0, 0.0},
    };
    constexpr double kPi = 3.141592653589793;
    for (const Case& c : cases) {
        QuadMesh box = SliceBox(c.index, c.vertical);
        const Vector3D before = box.Centroid();
        D3DLayers::AnimateBox(&box, c.index, 2, c.t, !c.vertical, c.overlap, false, c.stretch,
                              c.alternate, c.wobble);
        const Vector3D moved = Offset(box.Centroid(), before);
        const double spread = c.stretch ? std::sin(kPi * c.t) : 0.0;
        const double run = 1.0 / (c.overlap + (1.0 - c.overlap) * 2);
        const double start = (1.0 - c.overlap) * run * c.index;
        const double local = std::clamp((c.t - start) / run, 0.0, 1.0);
        const double sign = (c.alternate && c.index % 2) ? -1.0 : 1.0;
        const Vector3D expected{c.vertical ? before.x * spread : 0.0,
                                c.vertical ? 0.0 : before.y * spread,
                                std::sin(2.0 * local * kPi) * c.wobble * sign};
        EXPECT_NEAR(moved.x, expected.x, 1e-9) << c.what;
        EXPECT_NEAR(moved.y, expected.y, 1e-9) << c.what;
        EXPECT_NEAR(moved.z, expected.z, 1e-9) << c.what;
    }
}

TEST(D3DLayersTest, BoxesWithoutOverlapTurnOneAfterAnother) {
    // Two boxes, overlap 0: box 0 turns in the first half, box 1 in the second.
    struct Case {
        int index;
        double t;
        bool turned; // its front has left the screen plane
        bool done;   // its far face lies in the screen plane
    };
    const Case cases[] = {{0, 0.25, true, false}, {1, 0.25, false, false}, {0, 0.5, true, true},
                          {1, 0.5, false, false}, {1, 0.75, true, false},  {1, 1.0, true, true}};
    for (const Case& c : cases) {
        QuadMesh box = SliceBox(c.index);
        D3DLayers::AnimateBox(&box, c.index, 2, c.t, true, 0.0, false, false, false, 0.0);
        const double frontZ = box.faces[0].Centroid().z;
        const double farZ = box.faces[2].Centroid().z;
        EXPECT_EQ(std::abs(frontZ) > 1e-9, c.turned) << c.index << " at " << c.t;
        EXPECT_EQ(std::abs(farZ) < 1e-9, c.done) << c.index << " at " << c.t;
    }
}

using Param = D3DLayersParam;

// A picture symmetric left to right and top to bottom, without sharp edges.
void FillSymmetric(test::TestFrame& frame, int seed) {
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const int mx = std::min(x, frame.width() - 1 - x);
            const int my = std::min(y, frame.height() - 1 - y);
            uint8_t* p = frame.At(x, y);
            p[0] = static_cast<uint8_t>(mx * 7 + seed * 60);
            p[1] = static_cast<uint8_t>(my * 9 + seed * 30);
            p[2] = static_cast<uint8_t>((mx + my) * 4);
            p[3] = 255;
        }
    }
}

// Fraction of pixels of `a` that match their mirror partner in `b` (left-right or
// top-bottom) within a few levels: the sampling positions are not symmetric to the bit.
double MirrorMatch(const test::TestFrame& a, const test::TestFrame& b, bool leftRight) {
    const int w = a.width();
    const int h = a.height();
    int close = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* q = leftRight ? b.At(w - 1 - x, y) : b.At(x, h - 1 - y);
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                worst = std::max(worst, std::abs(int(a.At(x, y)[c]) - q[c]));
            }
            close += worst <= 24;
        }
    }
    return close / double(w * h);
}

using D3DLayersRenderTest = test::EffectRenderFixture<D3DLayers>;

TEST_F(D3DLayersRenderTest, MirrorNamedPresetsGiveMirrorPictures) {
    FillSymmetric(outgoing, 1);
    FillSymmetric(incoming, 2);
    struct Pair {
        const char* first;
        const char* second;
        bool leftRight;
    };
    const Pair pairs[] = {{"Box Stack Left", "Box Stack Right", true},
                          {"Cube Left", "Cube Right", true},
                          {"Metal Cube Left", "Metal Cube Right", true},
                          {"Cube Up", "Cube Down", false},
                          {"Metal Cube Up", "Metal Cube Down", false}};
    for (const Pair& pair : pairs) {
        for (double t : {0.3, 0.6}) {
            ASSERT_TRUE(test::ApplyPreset(host, &effect, Preset(pair.first)));
            const test::TestFrame a = Render(t);
            ASSERT_TRUE(test::ApplyPreset(host, &effect, Preset(pair.second)));
            const test::TestFrame b = Render(t);
            EXPECT_GT(MirrorMatch(a, b, pair.leftRight), 0.97) << pair.first << " at " << t;
            EXPECT_LT(MirrorMatch(a, a, pair.leftRight), 0.9)
                << pair.first << " at " << t << " is not symmetric itself";
        }
    }
}

TEST_F(D3DLayersRenderTest, CubeLeftMovesTheLeavingPictureLeftAndBringsTheArrivingOneFromTheRight) {
    // At t = 0.7 the one box has turned 0.7 pi about y: its front faces away (unseen), the
    // right side that followed it shows the leaving picture on the left of the frame, and
    // the far face, coming round, shows the arriving picture on the right.
    // Plain pictures: the leaving one red, the arriving one blue; light only darkens.
    outgoing.Fill(0, 0, 200, 255);
    incoming.Fill(200, 0, 0, 255);
    ASSERT_TRUE(test::ApplyPreset(host, &effect, Preset("Cube Left")));
    host.SetChoice(Param::Background, 2); // transparent: only faces leave marks
    const test::TestFrame frame = Render(0.7);
    // Columns of each third: pixels where the red or the blue picture shows.
    int red[3] = {};
    int blue[3] = {};
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint8_t* p = frame.At(x, y);
            red[x * 3 / 64] += p[2] > 40 && p[0] == 0;
            blue[x * 3 / 64] += p[0] > 40 && p[2] == 0;
        }
    }
    EXPECT_GT(red[0], 100);
    EXPECT_EQ(blue[0], 0);
    EXPECT_GT(blue[2], 100);
    EXPECT_EQ(red[2], 0);
}

TEST_F(D3DLayersRenderTest, AtZeroTheFrontFacesTileTheScreenWithTheLeavingPicture) {
    // The scene is drawn at t = 0 exactly: no box has moved and the fronts cover the
    // frame, whatever the background shows around them.
    host.SetChoice(Param::Background, 1);
    const test::TestFrame frame = Render(0.0);
    EXPECT_GT(test::CountClosePixels(frame, outgoing, {0, 0, 64, 48}, 2), 64 * 48 * 95 / 100);
    EXPECT_EQ(effect.renderer.flags, 0); // one-sided faces: the flags are never touched
}

TEST_F(D3DLayersRenderTest, AnUnlistedOrientationTurnsLikeVerticalSlices) {
    // The host lists two orientations; any other value cuts vertical slices, and their far
    // faces must show the arriving picture upright like those of the listed value 1.
    for (double t : {0.5, 0.9}) {
        host.SetChoice(Param::Orientation, 1);
        const test::TestFrame listed = Render(t);
        host.SetChoice(Param::Orientation, 2);
        const test::TestFrame unlisted = Render(t);
        EXPECT_TRUE(unlisted.SameAs(listed)) << t;
    }
}

TEST_F(D3DLayersRenderTest, ReadsEachParameterOnceByItsType) {
    const test::ParamReads expected = {
        {0, ParamType::Float},   {1, ParamType::Float}, {4, ParamType::Choice},
        {10, ParamType::Choice}, {2, ParamType::Float}, {5, ParamType::Bool},
        {6, ParamType::Bool},    {7, ParamType::Bool},  {8, ParamType::Float},
        {9, ParamType::Float},   {3, ParamType::Float}};
    ExpectReads(0.3, expected);
}

} // namespace
} // namespace veltrane
