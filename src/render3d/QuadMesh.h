// An ordered list of textured faces.
#pragma once

#include "render3d/Matrix4.h"
#include "render3d/QuadFace.h"
#include "render3d/Vector3D.h"

#include <vector>

namespace veltrane {

// The order of `faces` is significant: effects address faces by index (box faces 0 to
// 5), and the depth sort keeps list order for faces of equal depth. Copying a mesh copies
// every face.
class QuadMesh {
public:
    QuadMesh() = default;
    QuadMesh(const QuadMesh&) = default;
    QuadMesh(QuadMesh&&) = default;
    QuadMesh& operator=(const QuadMesh&) = default;
    QuadMesh& operator=(QuadMesh&&) = default;
    virtual ~QuadMesh() = default;

    std::vector<QuadFace> Faces() const { return faces; }
    void SetFaces(std::vector<QuadFace> newFaces);

    // Appends a copy: later changes to the caller's face do not reach the mesh.
    void AddFace(QuadFace face);
    void PushFace(QuadFace face);
    void AddFaces(std::vector<QuadFace> newFaces);

    // QuadFace::Transform of every face, in list order.
    void Transform(const Matrix4& m);

    // Mean of the faces' centroids, each face counting once whatever its size; the zero
    // vector without faces.
    Vector3D Centroid() const;

    // Mirrors every face's backRect left-right (leftRight) or top-bottom. Used after
    // building a grid whose cells turn each about their own axis, so that every cell
    // shows its own part of the back picture. Applying it twice restores the rectangles.
    void MirrorBackRects(bool leftRight);

    std::vector<QuadFace> faces;
};

// Replaces each corner c of a four-corner face by move(c); a face with any other number
// of corners is left alone, as every geometry routine leaves it.
template <class Move> void MapCorners(QuadFace& face, Move move) {
    if (face.corners.size() != 4) {
        return;
    }
    for (Vector3D& corner : face.corners) {
        corner = move(corner);
    }
}

// MapCorners over every face of the mesh, in list order.
template <class Move> void MapCorners(QuadMesh& mesh, Move move) {
    for (QuadFace& face : mesh.faces) {
        MapCorners(face, move);
    }
}

} // namespace veltrane
