// "3D Louver Grid": the frame is cut into a grid of up to 20 x 20 tiles, and each tile
// turns half a turn about its own centre line, in a snake order (the top row from the
// left, the next from the right, ...), while the whole grid sways away from the eye.
#pragma once

#include "effects/TransitionEffect.h"

namespace veltrane {

class D3DMNJalousie : public TransitionEffect {
public:
    D3DMNJalousie();

protected:
    bool DrawFrame(FrameContext& frame) override;
};

} // namespace veltrane
