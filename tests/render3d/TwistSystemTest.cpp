#include "render3d/TwistSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltrane {
namespace {

// Rounding of sin(pi) and cos(pi / 2), which are not exactly 0.
constexpr double kRounding = 1e-15;

void ExpectNear(Vector3D actual, Vector3D expected) {
    EXPECT_NEAR(actual.x, expected.x, kRounding);
    EXPECT_NEAR(actual.y, expected.y, kRounding);
    EXPECT_NEAR(actual.z, expected.z, kRounding);
}

// Two unit strips side by side: centres (-0.5, 0, 0) and (0.5, 0, 0).
QuadMesh TwoStrips() {
    QuadMesh mesh;
    QuadFace left;
    left.SetCorners({-1, 1, 0}, {0, 1, 0}, {0, -1, 0}, {-1, -1, 0});
    QuadFace right;
    right.SetCorners({0, 1, 0}, {1, 1, 0}, {1, -1, 0}, {0, -1, 0});
    mesh.AddFace(left);
    mesh.AddFace(right);
    return mesh;
}

TEST(TwistSystemTest, AtTheStartEveryFaceIsAtRest) {
    const TwistSystem twist(TwoStrips());
    const std::vector<QuadFace> faces = twist.TurnFaces(0.0, 0.3, true, false);
    ASSERT_EQ(faces.size(), 2u);
    for (int f = 0; f < 2; ++f) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(faces[f].corners[k].x, twist.mesh.faces[f].corners[k].x);
            EXPECT_EQ(faces[f].corners[k].y, twist.mesh.faces[f].corners[k].y);
            EXPECT_EQ(faces[f].corners[k].z, twist.mesh.faces[f].corners[k].z);
        }
    }
}

TEST(TwistSystemTest, AtTheEndEveryFaceHasMadeItsHalfTurnAboutItsOwnCentre) {
    const TwistSystem twist(TwoStrips());
    for (const bool negate : {false, true}) {
        const std::vector<QuadFace> faces = twist.TurnFaces(1.0, 0.0, true, negate);
        // About the vertical through x = -0.5: x mirrors about -0.5, y stays.
        ExpectNear(faces[0].corners[0], {0.0, 1.0, 0.0});
        ExpectNear(faces[0].corners[1], {-1.0, 1.0, 0.0});
        ExpectNear(faces[1].corners[0], {1.0, 1.0, 0.0});
        ExpectNear(faces[1].Centroid(), {0.5, 0.0, 0.0});
    }
    const std::vector<QuadFace> aboutX = twist.TurnFaces(1.0, 0.0, false, false);
    ExpectNear(aboutX[0].corners[0], {-1.0, -1.0, 0.0});
    // The mesh at rest is never changed.
    EXPECT_EQ(twist.mesh.faces[0].corners[0].x, -1.0);
}

TEST(TwistSystemTest, FacesTurnOneAfterAnotherInListOrder) {
    const TwistSystem twist(TwoStrips());
    // No overlap: face 0 turns over [0, 0.5], face 1 over [0.5, 1].
    const std::vector<QuadFace> half = twist.TurnFaces(0.5, 0.0, true, false);
    ExpectNear(half[0].corners[0], {0.0, 1.0, 0.0});
    ExpectNear(half[1].corners[0], {0.0, 1.0, 0.0});
    ExpectNear(half[1].corners[1], {1.0, 1.0, 0.0});

    // At 0.25 face 0 is a quarter turn in: about y its right edge comes towards the
    // viewer, with negate it goes away.
    const std::vector<QuadFace> forward = twist.TurnFaces(0.25, 0.0, true, false);
    ExpectNear(forward[0].corners[1], {-0.5, 1.0, 0.5});
    const std::vector<QuadFace> backward = twist.TurnFaces(0.25, 0.0, true, true);
    ExpectNear(backward[0].corners[1], {-0.5, 1.0, -0.5});
    // About x the upper edge goes away from the viewer.
    const std::vector<QuadFace> tilted = twist.TurnFaces(0.25, 0.0, false, false);
    ExpectNear(tilted[0].corners[0], {-1.0, 0.0, -1.0});
}

TEST(TwistSystemTest, AnEmptyMeshTurnsNothing) {
    const TwistSystem twist{QuadMesh()};
    EXPECT_TRUE(twist.TurnFaces(0.5, 0.0, true, false).empty());
}

} // namespace
} // namespace veltrane
