// Turns every face of a mesh half a turn about its own centre, one after another.
#pragma once

#include "render3d/QuadFace.h"
#include "render3d/QuadMesh.h"

#include <cstdint>
#include <vector>

namespace veltrane {

class QuadRenderer;

// An effect builds one per frame from a fresh mesh and draws it once. Draw works on a
// copy, so `mesh` stays at rest and the same object could be drawn at several progresses.
class TwistSystem {
public:
    explicit TwistSystem(QuadMesh mesh);
    TwistSystem(const TwistSystem&) = default;
    TwistSystem& operator=(const TwistSystem&) = default;
    virtual ~TwistSystem() = default;

    // Face i turns by pi * StaggerProgress(i, n, overlap, t) (negated with negate) about
    // the axis through its centroid parallel to y (aboutY) or x.
    std::vector<QuadFace> TurnFaces(double t, double overlap, bool aboutY, bool negate) const;

    // Draws the turned faces back to front. A face turned about its own centre keeps its
    // centroid, so the drawing order is that of the faces at rest.
    void Draw(QuadRenderer* renderer, double t, int32_t warpMode, double overlap, bool aboutY,
              bool negate) const;

    QuadMesh mesh;
};

} // namespace veltrane
