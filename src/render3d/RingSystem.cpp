#include "render3d/RingSystem.h"

#include "render3d/Matrix4.h"
#include "render3d/QuadRenderer.h"
#include "render3d/StaggerProgress.h"

#include <cstddef>
#include <numbers>
#include <utility>

namespace veltrane {

RingSystem::RingSystem(QuadMesh mesh) : mesh(std::move(mesh)) {
}

std::vector<int> RingSystem::RingFaces(unsigned k, unsigned m) {
    std::vector<int> indices;
    // Without rings there is no grid; 2m - 1 would wrap around to a huge side.
    if (m == 0) {
        return indices;
    }
    const unsigned side = 2 * m - 1;
    if (k >= side) {
        return indices;
    }
    const unsigned end = side - k; // one past the ring's last row and column
    if (k >= end) {
        return indices;
    }
    for (unsigned r = k; r < end; ++r) {
        for (unsigned c = k; c < end; ++c) {
            if (r == k || r == end - 1 || c == k || c == end - 1) {
                indices.push_back(static_cast<int>(r * side + c));
            }
        }
    }
    return indices;
}

std::vector<QuadFace> RingSystem::TurnFaces(double t, double overlap, int32_t ringCount,
                                            bool aboutY, bool negate) const {
    std::vector<QuadFace> faces = mesh.Faces();
    if (faces.empty()) {
        return faces;
    }
    for (int32_t k = 0; k < ringCount; ++k) {
        // The stagger counts rings, not faces: the outer ring starts first, the centre
        // cell last.
        double angle = std::numbers::pi * StaggerProgress(k, ringCount, overlap, t);
        if (negate) {
            angle = -angle;
        }
        Matrix4 turn;
        if (aboutY) {
            turn.SetRotationY(angle);
        } else {
            turn.SetRotationX(angle);
        }
        // Rings turn about the frame centre at depth 0, not about their own centres.
        for (const int index :
             RingFaces(static_cast<unsigned>(k), static_cast<unsigned>(ringCount))) {
            if (static_cast<std::size_t>(index) < faces.size()) {
                faces[static_cast<std::size_t>(index)].Transform(turn);
            }
        }
    }
    return faces;
}

void RingSystem::Draw(QuadRenderer* renderer, double t, int32_t warpMode, double overlap,
                      int32_t ringCount, bool aboutY, bool negate) const {
    if (renderer == nullptr) {
        return;
    }
    renderer->DrawFaces(TurnFaces(t, overlap, ringCount, aboutY, negate), warpMode);
}

} // namespace veltrane
