// "3D Twist": the frame is cut into 1 to 40 strips across the turning axis, and each strip
// turns half a turn about the axis line through its own centre, one after another, so the
// picture twists like a ribbon. Options turn the whole picture half a turn in the screen
// plane, flip it a full turn about the horizontal screen axis, and push it away from the
// eye in mid-transition. An optional glow swells in mid-transition.
#pragma once

#include "effects/TransitionEffect.h"
#include "render3d/Matrix4.h"
#include "render3d/QuadFace.h"

namespace veltrane {

class D3DTwist : public TransitionEffect {
public:
    D3DTwist();

    // The whole picture's motion at progress t: a half turn clockwise about the view axis
    // over the transition (turn), then one full turn about the horizontal screen axis
    // (flip), then a push 5 sin(pi t) depth units away from the eye (depth > 0).
    static Matrix4 WorldMatrix(double t, bool turn, bool flip, double depth);

    // How a strip's back picture is laid on when seen from behind. A strip turning about its
    // own line flips across it; the half turn in the screen plane adds a flip across the
    // other direction, which for a full-length strip amounts to flipping across the line.
    static BackMirror StripBackMirror(bool verticalStrips, bool turn);

protected:
    bool DrawFrame(FrameContext& frame) override;
};

} // namespace veltrane
