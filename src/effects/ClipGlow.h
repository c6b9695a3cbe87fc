// Glowing copies of the clips, for the effects with fog and glow parameters: each clip is
// copied into scratch memory and given the glow, and the faces take their textures from
// the copies. The copies belong to one frame render and are freed with this object.
#pragma once

#include "imaging/ImageBuffer.h"

namespace veltrane {

class MemoryAllocator;

class ClipGlow {
public:
    ClipGlow() = default;
    ClipGlow(const ClipGlow&) = delete;
    ClipGlow& operator=(const ClipGlow&) = delete;

    // Glows `first`, and `second` when given, for progress t (after reverse) with the raw
    // fog and glow amounts. Nothing happens when both amounts are 0. When a copy cannot
    // be allocated no copy is used at all, and the faces keep the plain clips.
    void Apply(const ImageBuffer& first, const ImageBuffer* second, double t, float fog, float glow,
               MemoryAllocator* allocator);

    // The picture the faces should show in place of `first` or `second`.
    const ImageBuffer* First(const ImageBuffer* plain) const { return used_ ? &copies_[0] : plain; }
    const ImageBuffer* Second(const ImageBuffer* plain) const {
        return used_ && copies_[1].data != nullptr ? &copies_[1] : plain;
    }

private:
    bool Allocate(int slot, const ImageBuffer& clip, MemoryAllocator* allocator);

    ImageBuffer copies_[2];
    bool used_ = false;
};

} // namespace veltrane
