/*
 * Checks QuadMesh with faces built by SquareAt, whose corners run top-left, top-right,
 * bottom-right, bottom-left around a centre. The mesh centroid is the plain mean of the face
 * centroids, so face size carries no weight. AddFace, AddFaces, Faces and SetFaces hand over
 * copies and keep list order. Transform applies one matrix to every face. MirrorBackRects flips
 * only back rectangles, and applying it twice restores them.
 */
#include "render3d/QuadMesh.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

// A square face of side 2*half around (cx, cy, cz).
QuadFace SquareAt(double cx, double cy, double cz, double half = 1.0) {
    QuadFace face;
    face.SetCorners({cx - half, cy + half, cz}, {cx + half, cy + half, cz},
                    {cx + half, cy - half, cz}, {cx - half, cy - half, cz});
    return face;
}

TEST(QuadMeshTest, CentroidCountsEveryFaceOnceWhateverItsSize) {
    QuadMesh mesh;
    // An empty mesh gives centroid x of 0 rather than failing.
    EXPECT_EQ(mesh.Centroid().x, 0.0);
    mesh.AddFace(SquareAt(0, 0, 0));
    mesh.AddFace(SquareAt(2, 0, 0));
    EXPECT_DOUBLE_EQ(mesh.Centroid().x, 1.0);

    QuadMesh uneven;
    uneven.AddFace(SquareAt(0, 0, 0, 0.1));
    uneven.AddFace(SquareAt(3, -6, 9, 50.0));
    // Face centroids (0,0,0) and (3,-6,9) average to (1.5,-3,4.5), even though the half sizes are
    // 0.1 and 50.
    EXPECT_DOUBLE_EQ(uneven.Centroid().x, 1.5);
    EXPECT_DOUBLE_EQ(uneven.Centroid().y, -3.0);
    EXPECT_DOUBLE_EQ(uneven.Centroid().z, 4.5);
}

TEST(QuadMeshTest, AddFaceStoresACopyInOrder) {
    QuadMesh mesh;
    QuadFace face = SquareAt(0, 0, 0);
    mesh.AddFace(face);
    face.corners[0].x = 100.0; // later changes do not reach the mesh
    mesh.AddFaces({SquareAt(1, 0, 0), SquareAt(2, 0, 0)});
    ASSERT_EQ(mesh.faces.size(), 3u);
    EXPECT_EQ(mesh.faces[0].corners[0].x, -1.0);
    EXPECT_DOUBLE_EQ(mesh.faces[1].Centroid().x, 1.0);
    EXPECT_DOUBLE_EQ(mesh.faces[2].Centroid().x, 2.0);

    std::vector<QuadFace> copy = mesh.Faces();
    copy[0].corners[0].x = 7.0;
    EXPECT_EQ(mesh.faces[0].corners[0].x, -1.0);

    mesh.SetFaces({SquareAt(5, 5, 5)});
    ASSERT_EQ(mesh.faces.size(), 1u);
    EXPECT_DOUBLE_EQ(mesh.faces[0].Centroid().z, 5.0);
}

TEST(QuadMeshTest, TransformMovesEveryFace) {
    QuadMesh mesh;
    mesh.AddFace(SquareAt(0, 0, 0));
    mesh.AddFace(SquareAt(2, 0, 0));
    Matrix4 move;
    move.SetTranslation(0.0, 0.0, -3.0);
    mesh.Transform(move);
    EXPECT_DOUBLE_EQ(mesh.faces[0].Centroid().z, -3.0);
    EXPECT_DOUBLE_EQ(mesh.faces[1].Centroid().z, -3.0);
}

TEST(QuadMeshTest, MirrorBackRectsMirrorsOnlyTheBackAndUndoesItself) {
    QuadMesh mesh;
    QuadFace face;
    face.frontRect = {0.25, 0.0, 0.5, 1.0};
    face.backRect = {0.25, 0.0, 0.5, 1.0};
    mesh.AddFace(face);
    face.backRect = {0.0, 0.25, 1.0, 0.5};
    mesh.AddFace(face);

    // With true, the flip is left-right: 0.25..0.5 becomes 1-0.5..1-0.25 = 0.5..0.75. The second
    // face's back spans 0..1 across, so it maps onto itself.
    mesh.MirrorBackRects(true);
    const TextureRect& a = mesh.faces[0].backRect;
    EXPECT_EQ(a.left, 0.5);
    EXPECT_EQ(a.top, 0.0);
    EXPECT_EQ(a.right, 0.75);
    EXPECT_EQ(a.bottom, 1.0);
    EXPECT_EQ(mesh.faces[0].frontRect.left, 0.25); // front untouched
    EXPECT_EQ(mesh.faces[1].backRect.left, 0.0);
    EXPECT_EQ(mesh.faces[1].backRect.right, 1.0);
    mesh.MirrorBackRects(true);
    EXPECT_EQ(mesh.faces[0].backRect.left, 0.25);
    EXPECT_EQ(mesh.faces[0].backRect.right, 0.5);

    // With false, the flip is top-bottom: the second face's 0.25..0.5 becomes 0.5..0.75.
    mesh.MirrorBackRects(false);
    const TextureRect& b = mesh.faces[1].backRect;
    EXPECT_EQ(b.left, 0.0);
    EXPECT_EQ(b.top, 0.5);
    EXPECT_EQ(b.right, 1.0);
    EXPECT_EQ(b.bottom, 0.75);
    mesh.MirrorBackRects(false);
    EXPECT_EQ(mesh.faces[1].backRect.top, 0.25);
    EXPECT_EQ(mesh.faces[1].backRect.bottom, 0.5);
}

} // namespace
} // namespace veltrane
