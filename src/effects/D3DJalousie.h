// "3D Louvers": the frame is cut into 1 to 30 slats, horizontal or vertical, and each slat
// turns half a turn about its own centre line, one after another from the top (or left),
// to show the arriving picture on its back. An optional glow swells in mid-transition.
#pragma once

#include "effects/TransitionEffect.h"

namespace veltrane {

class D3DJalousie : public TransitionEffect {
public:
    D3DJalousie();

    // The fog slider eased out: f = 1 - (1 - raw)^2, each step kept in single precision, so
    // the first half of the slider already gives three quarters of the bloom.
    static float FogAmount(float raw);

protected:
    bool DrawFrame(FrameContext& frame) override;
};

} // namespace veltrane
