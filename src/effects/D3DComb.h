// "3D Comb": the leaving picture, cut into full-width or full-height teeth, comes apart
// over the arriving picture. One tooth after another turns about the screen's centre
// line, then slides along its own length (even teeth one way, odd teeth the other) while
// it shrinks to nothing.
#pragma once

#include "effects/TransitionEffect.h"
#include "render3d/QuadFace.h"

namespace veltrane {

class D3DComb : public TransitionEffect {
public:
    D3DComb();

    // Moves tooth `index` of `count` to progress t. The tooth's own run is staggered by
    // `overlap`; its first `turnShare` turns it by up to turnFactor * pi about the y axis
    // (aboutY, horizontal teeth) or the x axis through the origin, the rest slides it by
    // up to flyDistance along its length while it shrinks about its centre. Odd teeth turn
    // and slide the other way. `stretch` moves every tooth away from the centre line in
    // proportion to its distance from it, most at t = 0.5.
    static void AnimateTooth(QuadFace* tooth, int index, int count, double t, bool aboutY,
                             double overlap, bool stretch, double flyDistance, double turnShare,
                             double turnFactor);

protected:
    bool DrawFrame(FrameContext& frame) override;
};

} // namespace veltrane
