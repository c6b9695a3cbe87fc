// The base of every transition: counting and queries, plus the frame render that each
// effect class supplies.
#pragma once

#include "core/CountedObject.h"
#include "veltrane/Ids.h"
#include "veltrane/VideoEffect.h"

namespace veltrane {

class MemoryAllocator;

class BaseEffect : public CountedObject<IVideoEffect, IID_IVideoEffect> {
public:
    // Draws the transition frame for `progress` into `destination`, reading parameters
    // through `host` and scratch memory from `allocator`. The base draws nothing. Hosts
    // never call it, so it may throw (a container out of memory); the render entry is the
    // wall that turns that into a false answer.
    virtual bool RenderFrame(IRenderHost* host, const FrameDesc* outgoing,
                             const FrameDesc* incoming, FrameDesc* destination, double progress,
                             MemoryAllocator* allocator);
};

} // namespace veltrane
