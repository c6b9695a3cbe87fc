// Turns the concentric square rings of a square grid half a turn about the frame centre.
#pragma once

#include "render3d/QuadFace.h"
#include "render3d/QuadMesh.h"

#include <cstdint>
#include <vector>

namespace veltrane {

class QuadRenderer;

// `mesh` is a (2m-1) x (2m-1) grid stored row by row (face index = row * (2m-1) +
// column), as QuadMeshCreator::CreateGrid builds it without serpentine; m is the ring
// count passed to each draw. Draw works on a copy, so `mesh` stays at rest.
class RingSystem {
public:
    explicit RingSystem(QuadMesh mesh);
    RingSystem(const RingSystem&) = default;
    RingSystem& operator=(const RingSystem&) = default;
    virtual ~RingSystem() = default;

    // Face indices of ring k of m, in row order: ring 0 is the grid's outer border, ring
    // m-1 the single centre cell; empty for k >= m (and for m = 0).
    static std::vector<int> RingFaces(unsigned k, unsigned m);

    // Ring k turns by pi * StaggerProgress(k, m, overlap, t) (negated with negate) about
    // the y (aboutY) or x axis through the origin. Indices past the face list are skipped.
    std::vector<QuadFace> TurnFaces(double t, double overlap, int32_t ringCount, bool aboutY,
                                    bool negate) const;

    // Draws the faces of all rings together, back to front.
    void Draw(QuadRenderer* renderer, double t, int32_t warpMode, double overlap, int32_t ringCount,
              bool aboutY, bool negate) const;

    QuadMesh mesh;
};

} // namespace veltrane
