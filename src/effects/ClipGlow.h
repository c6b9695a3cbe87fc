// Glowing copies of the clips, for the effects with fog and glow parameters: each clip is
// copied into scratch memory and given the glow, and the faces take their textures from
// the copies. The copies belong to one frame render and are freed with this object.
#pragma once

#include <cstdint>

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

    // The bloom radius for a clip `height` pixels high at progress t: height x (fog x s)
    // x 0.2f, truncated, with s the glow's half sine. fog x s stays in double: taking
    // height x fog first can land a hair below a whole radius and lose a pixel.
    static int32_t Radius(int32_t height, float fog, double t);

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
