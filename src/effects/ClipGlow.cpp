#include "effects/ClipGlow.h"

#include "effects/GlowSize.h"
#include "imaging/ImageOps.h"
#include "render3d/MathUtil.h"
#include "render3d/PRLumbrexEffect.h"

namespace veltrane {

bool ClipGlow::Allocate(int slot, const ImageBuffer& clip, MemoryAllocator* allocator) {
    return copies_[slot].Allocate(clip.width, clip.height, clip.bytesPerPixel, allocator,
                                  kFormatPlain);
}

void ClipGlow::Apply(const ImageBuffer& first, const ImageBuffer* second, double t, float fog,
                     float glow, MemoryAllocator* allocator) {
    if (!(glow > 0.0f) && !(fog > 0.0f)) {
        return;
    }
    // Both copies are allocated before either is glowed, so a refusal of the second one
    // costs no wasted filtering; either refusal leaves the plain clips in use.
    if (!Allocate(0, first, allocator) || (second != nullptr && !Allocate(1, *second, allocator))) {
        copies_[0].Free();
        copies_[1].Free();
        return;
    }
    // The glow swells and fades with the transition, strongest halfway.
    const double s = GlowSwell(t);
    const ImageBuffer* clips[2] = {&first, second};
    ImageOps ops;
    for (int k = 0; k < 2 && clips[k] != nullptr; ++k) {
        if (!ops.Copy(clips[k], &copies_[k])) {
            // A clip the copy refuses (a format it does not take): the copies would hold
            // uninitialised pixels, so the faces keep the plain clips.
            copies_[0].Free();
            copies_[1].Free();
            return;
        }
        const int32_t radius = TruncateToInt32(BloomRadius(clips[k]->height, fog, s));
        PRLumbrexEffect effect(radius, static_cast<float>(glow * s), static_cast<float>(fog * s),
                               allocator);
        effect.Apply(&copies_[k]);
    }
    used_ = true;
}

} // namespace veltrane
