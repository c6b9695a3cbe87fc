/*
 * Turns each face of a copy of the mesh about an axis through its own centroid and hands the
 * turned faces to a renderer. TurnFaces does the geometry, and each face gets its share of a half
 * turn from StaggerProgress. Draw only checks the renderer and passes the faces on with the warp
 * mode.
 */
#include "render3d/TwistSystem.h"

#include "render3d/Matrix4.h"
#include "render3d/QuadRenderer.h"
#include "render3d/StaggerProgress.h"

#include <cstddef>
#include <numbers>
#include <utility>

namespace veltrane {

TwistSystem::TwistSystem(QuadMesh mesh) : mesh(std::move(mesh)) {
}

std::vector<QuadFace> TwistSystem::TurnFaces(double t, double overlap, bool aboutY,
                                             bool negate) const {
    // This is a copy, so the faces turn in this vector and mesh stays at rest, which is what lets
    // the method be const.
    std::vector<QuadFace> faces = mesh.Faces();
    const auto n = static_cast<int32_t>(faces.size());
    for (int32_t i = 0; i < n; ++i) {
        QuadFace& face = faces[static_cast<std::size_t>(i)];
        // The angle is pi times the face's progress: a face at progress 0.5 has made a quarter
        // turn.
        double angle = std::numbers::pi * StaggerProgress(i, n, overlap, t);
        if (negate) {
            angle = -angle;
        }
        // The centroid is taken before the face is moved, so the axis passes through its rest
        // centre.
        const Vector3D c = face.Centroid();
        Matrix4 toOrigin;
        toOrigin.SetTranslation(-c.x, -c.y, -c.z);
        Matrix4 turn;
        if (aboutY) {
            turn.SetRotationY(angle);
        } else {
            turn.SetRotationX(angle);
        }
        Matrix4 back;
        back.SetTranslation(c.x, c.y, c.z);
        // T(c) x R x T(-c): to the origin, turned, and back to where it was.
        face.Transform(toOrigin.PreMultiply(turn).PreMultiply(back));
    }
    return faces;
}

void TwistSystem::Draw(QuadRenderer* renderer, double t, int32_t warpMode, double overlap,
                       bool aboutY, bool negate) const {
    if (renderer == nullptr) {
        return;
    }
    renderer->DrawFaces(TurnFaces(t, overlap, aboutY, negate), warpMode);
}

} // namespace veltrane
