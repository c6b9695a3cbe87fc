/*
 * Holds the portable bloom row and the packing of its parameters. BloomRow forwards each row to
 * whichever variant kernel selection put in the slot table.
 */
#include "imaging/kernels/BloomRow.h"

#include "imaging/kernels/KernelSlots.h"

#include <algorithm>

namespace veltrane::ipp {

namespace {

inline int32_t Luma(const unsigned char* p) {
    // The weights sum to 255, so white (255, 255, 255) gives 65025 >> 8 = 254.
    return (76 * p[2] + 149 * p[1] + 30 * p[0]) >> 8;
}

} // namespace

BloomRowParams BloomRowParamsFor(int32_t gain, uint32_t colour) {
    // For colour 0x0010FF80, the blue cap is 0x10, the green cap 0xFF and the red cap 0x80. A
    // negative gain becomes 0.
    return {std::clamp(gain, 0, kBloomMaxGain), static_cast<int32_t>((colour >> 16) & 0xFFu),
            static_cast<int32_t>((colour >> 8) & 0xFFu), static_cast<int32_t>(colour & 0xFFu)};
}

void BloomRow_generic(unsigned char* p, const unsigned char* q, int width,
                      const BloomRowParams& params) {
    for (int x = 0; x < width; ++x, p += 4, q += 4) {
        const int32_t own = Luma(p);
        // With gain 256, lift equals the blur's luma; with gain 512, it is double.
        const int32_t lift = (Luma(q) * params.gain) >> 8;
        const int32_t delta = std::max(lift - own, 0);
        // When delta is 0, a channel above its cap is still lowered to the cap.
        const int32_t blue = std::min(params.capBlue, p[0] + ((delta * params.capBlue) >> 8));
        const int32_t green = std::min(params.capGreen, p[1] + ((delta * params.capGreen) >> 8));
        const int32_t red = std::min(params.capRed, p[2] + ((delta * params.capRed) >> 8));
        // Alpha only rises, towards lift, and stays within a byte.
        const int32_t alpha = std::min(255, std::max<int32_t>(p[3], lift));
        p[0] = static_cast<unsigned char>(blue);
        p[1] = static_cast<unsigned char>(green);
        p[2] = static_cast<unsigned char>(red);
        p[3] = static_cast<unsigned char>(alpha);
    }
}

void BloomRow(unsigned char* p, const unsigned char* q, int width, const BloomRowParams& params) {
    g_kernelSlots.bloomRow(p, q, width, params);
}

} // namespace veltrane::ipp
