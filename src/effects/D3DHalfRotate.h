// "3D Flip": one two-sided card fills the screen, the outgoing picture on its front and
// the incoming one on its back, and turns half a turn about a hinge parallel to the
// vertical or the horizontal screen axis. A hinge off the card's centre line swings the
// card out to its side; a drift growing with the square of the progress brings it back
// onto the screen at the end. Distance pushes the card away in mid-turn and eases the
// turn; fog and glow brighten it in mid-turn through the glow post-effect.
#pragma once

#include "effects/TransitionEffect.h"

namespace veltrane {

class D3DHalfRotate : public TransitionEffect {
public:
    D3DHalfRotate();

protected:
    bool DrawFrame(FrameContext& frame) override;
};

} // namespace veltrane
