// "3D Page Turn": the leaving picture, cut into 40 strips parallel to one edge of the
// frame, rolls up like a page over the arriving picture. It stays attached along that edge
// and bends through a hinge between every two neighbouring strips.
#pragma once

#include <vector>

#include "effects/TransitionEffect.h"
#include "render3d/QuadFace.h"

namespace veltrane {

class D3DPageCurl : public TransitionEffect {
public:
    D3DPageCurl();

    // Curls a row of vertical strips (index 0 the leftmost) in place about vertical hinge
    // lines, for progress t. Every hinge bends by t pi / (n - 1); after t = 0.5 the hinge
    // on the attached edge speeds up until the first strip stands at right angles to the
    // screen at t = 1. `fromFirst` attaches the left edge (hinges on the strips' left
    // edges), else the right edge. The free part swings towards the eye, or away from it
    // with `negate`. Fewer than two strips are left alone.
    static void CurlStripsAboutY(std::vector<QuadFace>* strips, double t, bool fromFirst,
                                 bool negate);
    // The same for a column of horizontal strips (index 0 the top one) about horizontal
    // hinge lines: `fromFirst` attaches the top edge, else the bottom edge.
    static void CurlStripsAboutX(std::vector<QuadFace>* strips, double t, bool fromFirst,
                                 bool negate);

protected:
    bool DrawFrame(FrameContext& frame) override;
};

} // namespace veltrane
