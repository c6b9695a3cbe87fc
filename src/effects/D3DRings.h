// "3D Rotating Frames": the frame is divided into 1 to 15 concentric square rings of cells,
// and each ring turns as one rigid frame half a turn about a centre axis of the picture,
// from the outermost inwards, while the whole picture sways away from the eye.
#pragma once

#include "effects/TransitionEffect.h"

namespace veltrane {

class D3DRings : public TransitionEffect {
public:
    D3DRings();

protected:
    bool DrawFrame(FrameContext& frame) override;
};

} // namespace veltrane
