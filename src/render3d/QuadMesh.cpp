/*
 * Keeps a mesh's ordered face list. Per-face geometry such as Transform is applied in list order,
 * and MirrorBackRects flips each face's back rectangle in place.
 */
#include "render3d/QuadMesh.h"

#include <utility>

namespace veltrane {

void QuadMesh::SetFaces(std::vector<QuadFace> newFaces) {
    faces = std::move(newFaces);
}

void QuadMesh::AddFace(QuadFace face) {
    PushFace(std::move(face));
}

void QuadMesh::PushFace(QuadFace face) {
    faces.push_back(std::move(face));
}

void QuadMesh::AddFaces(std::vector<QuadFace> newFaces) {
    // Each face is moved out of the by-value argument, so appending costs no second copy.
    for (QuadFace& face : newFaces) {
        PushFace(std::move(face));
    }
}

void QuadMesh::Transform(const Matrix4& m) {
    for (QuadFace& face : faces) {
        face.Transform(m);
    }
}

Vector3D QuadMesh::Centroid() const {
    Vector3D sum;
    for (const QuadFace& face : faces) {
        sum = sum.Add(face.Centroid());
    }
    return sum.Divide(static_cast<double>(faces.size()));
}

void QuadMesh::MirrorBackRects(bool leftRight) {
    for (QuadFace& face : faces) {
        TextureRect& r = face.backRect;
        // Both edges are read from this copy before either is written; otherwise left 0.2, right
        // 0.5 would give right = 1 - 0.5 = 0.5 instead of 0.8.
        const TextureRect old = r;
        if (leftRight) {
            r.left = 1.0 - old.right;
            r.right = 1.0 - old.left;
        } else {
            r.top = 1.0 - old.bottom;
            r.bottom = 1.0 - old.top;
        }
    }
}

} // namespace veltrane
