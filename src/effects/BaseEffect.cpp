/*
 * Gives the base RenderFrame, which ignores every argument and always answers false.
 */
#include "effects/BaseEffect.h"

namespace veltrane {

bool BaseEffect::RenderFrame(IRenderHost*, const FrameDesc*, const FrameDesc*, FrameDesc*, double,
                             MemoryAllocator*) {
    return false;
}

} // namespace veltrane
