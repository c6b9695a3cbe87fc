// "3D Pizza Boxes": the frame is cut into slices, each extruded backwards into a closed
// box with the leaving picture in front and the arriving picture on its far face. The
// boxes flip half a turn about their own centres one after another, so that every far
// face ends in the screen plane where its front face was.
#pragma once

#include "effects/TransitionEffect.h"
#include "render3d/QuadMesh.h"

namespace veltrane {

class D3DLayers : public TransitionEffect {
public:
    D3DLayers();

    // Moves box `index` of `count` to progress t: half a turn about the line through the
    // box's centroid parallel to the y axis (aboutY) or the x axis, along its staggered
    // run. turnRight reverses every turn; alternate reverses the odd boxes' turns and
    // wobbles. stretch moves every box away from the centre line in proportion to its
    // distance from it, most at t = 0.5; wobble moves a turning box towards the eye in the
    // first half of its turn and away in the second, by up to `wobble` units.
    static void AnimateBox(QuadMesh* box, int index, int count, double t, bool aboutY,
                           double overlap, bool turnRight, bool stretch, bool alternate,
                           double wobble);

protected:
    bool DrawFrame(FrameContext& frame) override;
};

} // namespace veltrane
