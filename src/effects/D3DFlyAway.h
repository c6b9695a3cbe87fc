// "3D Fly Away": the incoming picture stays fixed behind everything while the outgoing
// picture, one two-sided card, flies away from the eye along a straight line towards the
// target point, tumbling about both screen axes until it stands edge-on at the end. Fog
// and glow light the flying card through the glow post-effect; the vanish option
// cross-fades the whole frame to the incoming picture as t^2 grows.
#pragma once

#include "effects/TransitionEffect.h"

namespace veltrane {

class D3DFlyAway : public TransitionEffect {
public:
    D3DFlyAway();

protected:
    bool DrawFrame(FrameContext& frame) override;
};

} // namespace veltrane
