// The whole glow under every processor variant of the imaging kernels gives the generic
// code's bytes, padding included: odd widths, padded rows (also rows whose length is not
// a whole number of pixels), one-pixel images and radii from a single tap to the 1080p
// one.
#include "render3d/PRLumbrexEffect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "imaging/ImageBuffer.h"
#include "imaging/MemoryAllocator.h"
#include "imaging/kernels/KernelSlots.h"
#include "support/KernelVariantGuard.h"
#include "support/TestHost.h"

namespace veltrane {
namespace {

struct GlowShape {
    int width, height, padding, radius;
};

// Seeded random pixels (padding too) glowed under the kernel variant bound at the time.
std::vector<unsigned char> Glowed(const GlowShape& s, float tone, float bloom, uint32_t seed,
                                  MemoryAllocator* allocator) {
    const int rowBytes = s.width * 4 + s.padding;
    std::vector<unsigned char> bytes(size_t(rowBytes) * size_t(s.height));
    std::mt19937 random(seed);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dark stripes among the noise, so the bloom brightens some pixels.
        bytes[i] = static_cast<unsigned char>((i / 12) % 5 == 0 ? random() % 16 : random());
    }
    ImageBuffer image;
    image.Wrap(bytes.data(), s.width, s.height, rowBytes, 4, 0);
    PRLumbrexEffect(s.radius, tone, bloom, allocator).Apply(&image);
    return bytes;
}

class GlowVariants : public ::testing::Test {
protected:
    GlowVariants() : allocator(&host) {}
    void TearDown() override { EXPECT_EQ(host.memory().LiveBlocks(), 0); }

    test::KernelVariantGuard guard;
    test::TestHost host;
    MemoryAllocator allocator;
};

TEST_F(GlowVariants, EveryVariantGivesTheGenericBytes) {
    const GlowShape shapes[] = {
        {1, 1, 0, 216}, {1, 1, 3, 4},    {2, 2, 0, 4},         {3, 7, 4, 6},     {5, 4, 0, 0},
        {13, 6, 4, 3},  {17, 19, 6, 1},  {37, 29, 12, 9},      {64, 33, 0, 20},  {203, 41, 30, 216},
        {9, 300, 2, 5}, {301, 9, 5, 17}, {1027, 230, 12, 216}, {6, 520, 0, 216},
    };
    struct Amounts {
        float tone, bloom;
    };
    const Amounts amounts[] = {{0.5f, 1.0f}, {0.0f, 0.7f}, {0.9f, 0.0f}, {3.0f, 40.0f}};
    const bool avx2 = CanRunKernelVariant(ipp::KernelAvx2);
    const bool avx512 = CanRunKernelVariant(ipp::KernelAvx512);
    int index = 0;
    for (const GlowShape& s : shapes) {
        for (const Amounts& a : amounts) {
            const uint32_t seed = 300 + uint32_t(index);
            ASSERT_TRUE(SelectKernels(ipp::KernelGeneric));
            const auto expected = Glowed(s, a.tone, a.bloom, seed, &allocator);
            for (const int variant : {ipp::KernelSse2, ipp::KernelAvx2, ipp::KernelAvx512}) {
                if ((variant == ipp::KernelAvx2 && !avx2) ||
                    (variant == ipp::KernelAvx512 && !avx512)) {
                    continue;
                }
                ASSERT_TRUE(SelectKernels(variant));
                ASSERT_EQ(Glowed(s, a.tone, a.bloom, seed, &allocator), expected)
                    << "case " << index << ": variant " << variant << ", " << s.width << "x"
                    << s.height << " padding " << s.padding << " radius " << s.radius << " tone "
                    << a.tone << " bloom " << a.bloom;
            }
            ++index;
        }
    }
}

} // namespace
} // namespace veltrane
