#include "effects/ClipGlow.h"

#include <cmath>

#include "imaging/ImageOps.h"
#include "render3d/MathUtil.h"
#include "render3d/PRLumbrexEffect.h"

namespace veltrane {
namespace {

// The glow swells and fades with the transition: strongest halfway.
constexpr double kPi = double(3.1415f);
// The bloom radius is this fraction of the clip's height at full fog.
constexpr double kRadiusPerHeight = double(0.2f);

} // namespace

bool ClipGlow::Allocate(int slot, const ImageBuffer& clip, MemoryAllocator* allocator) {
    return copies_[slot].Allocate(clip.width, clip.height, clip.bytesPerPixel, allocator, 0);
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
    const double s = std::sin(kPi * t);
    const ImageBuffer* clips[2] = {&first, second};
    ImageOps ops;
    for (int k = 0; k < 2 && clips[k] != nullptr; ++k) {
        ops.Copy(clips[k], &copies_[k]);
        const int32_t radius =
            TruncateToInt32(clips[k]->height * double(fog) * s * kRadiusPerHeight);
        PRLumbrexEffect effect(radius, static_cast<float>(glow * s), static_cast<float>(fog * s),
                               allocator);
        effect.Apply(&copies_[k]);
    }
    used_ = true;
}

} // namespace veltrane
