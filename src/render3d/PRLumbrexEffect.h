// The glow post-effect: a bloom pass that brightens each pixel towards a blurred copy of
// the image where the blur is brighter than the pixel, then a tone pass that lifts the
// colours with a sine-shaped curve of their brightness.
#pragma once

#include <cstdint>

#include "render3d/PREffect.h"

namespace veltrane {

class MemoryAllocator;

// Holds only its settings: every Apply allocates and releases its own work images and
// kernel through `allocator`, so one instance can serve any number of images in turn.
// Images are 4 bytes per pixel, blue, green, red, alpha.
class PRLumbrexEffect : public PREffect {
public:
    // Note the order: tone before bloom, unlike the fields.
    PRLumbrexEffect(int32_t radius, float toneAmount, float bloomAmount,
                    MemoryAllocator* allocator);

    // Bloom (when its strength is positive), then tone (when toneAmount > 0). If the blur
    // result cannot be allocated the image is left as it was and the tone pass is skipped;
    // if the kernel, a work image or a filter fails, only the bloom is dropped.
    void Apply(ImageBuffer* image) override;

    // One pixel of the tone pass; src and dst may be the same pixel. weights are for red,
    // green and blue. Alpha is copied; each colour byte v becomes
    // clamp(trunc(a * v + weight * f), 0, 255) with
    //   L = (blue + green + red) / 768, F1 = (6c + 1) * 2 * 3.1415 (rounded to float),
    //   f = (0.5 * (1 + d * sin(L * F1 + e * 3.1415 * 2)) + L) * (b * 256).
    // The apply pass gives the same bytes with a = 1 - 0.6 toneAmount, b = 0.6 toneAmount,
    // c = 0.6, d = 0.8, e = toneAmount and weights 255/356.
    static void TonePixel(const unsigned char src[4], unsigned char dst[4], const float weights[3],
                          float a, float b, float c, float d, float e);

    int32_t radius; // blur kernel length minus one
    float bloomAmount;
    float toneAmount;
    uint32_t colour = 0x00FFFFFFu; // byte 0 red, 1 green, 2 blue: caps and tone weights
    MemoryAllocator* allocator;    // not owned; null means the default allocation
};

} // namespace veltrane
