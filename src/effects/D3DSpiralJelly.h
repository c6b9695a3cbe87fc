// "3D Spiral Bounce": the leaving picture, cut into tiles, turns over tile by tile along
// a clockwise spiral from the top-left tile inwards. Each tile shrinks to nothing while
// it sinks away, comes back showing the arriving picture and bounces in depth with a
// decaying swing until it lies flat again.
#pragma once

#include <vector>

#include "effects/TransitionEffect.h"
#include "render3d/Matrix4.h"
#include "render3d/QuadFace.h"

namespace veltrane {

class MemoryAllocator;

// The cells of a cols x rows grid (cell index row * cols + column) along the clockwise
// spiral that starts at the top-left cell heading right and winds inwards. The walk keeps
// its visited map in a byte block from `allocator`; when no block is obtained (also for
// a grid without cells) the answer is empty.
std::vector<int> SpiralOrder(int cols, int rows, MemoryAllocator* allocator);

// The spiral's camera at progress t: pushed 10 amount sin(pi t) away from the eye and
// turned towards the point (x, y) (0.5, 0.5 meaning no turn).
Matrix4 CameraSwaySpiral(double t, double amount, double x, double y);

class D3DSpiralJelly : public TransitionEffect {
public:
    D3DSpiralJelly();

    // Moves the tile at place `index` of `count` in the spiral to progress t and answers
    // the matrix it applied (the identity outside the tile's run). During the run the tile
    // shrinks to a point and grows back while it bounces in depth; mode 1 tips it about
    // the x axis, any other non-zero mode about the y axis. From the moment it has no area
    // it shows its back picture as its front.
    static Matrix4 JellyFlip(QuadFace* face, int count, int index, double t, double overlap,
                             int mode);

protected:
    // Answers false, with the background drawn and no tile, when the spiral's visited map
    // cannot be allocated: the one render of the module that reports a failure.
    bool DrawFrame(FrameContext& frame) override;
};

} // namespace veltrane
