// The per-pixel step of the glow's bloom, one row at a time: each pixel is brightened
// towards its blurred surroundings where they are brighter than the pixel itself.
//
// For a pixel p and its blurred value q (4 bytes each, blue, green, red, alpha), with the
// luma of a pixel (76 red + 149 green + 30 blue) >> 8:
//   S = luma(p), U = (luma(q) * gain) >> 8, delta = max(U - S, 0);
//   each colour channel c := min(cap_c, p_c + ((delta * cap_c) >> 8));
//   alpha := min(255, max(p.alpha, U)).
// All integer arithmetic. gain is 0 .. 2^20 (any larger gain gives the same bytes as 2^20)
// and every cap 0 .. 255. p and q must not overlap. Every variant gives the generic bytes.
#pragma once

#include <cstdint>

namespace veltrane::ipp {

struct BloomRowParams {
    int32_t gain;
    int32_t capBlue;
    int32_t capGreen;
    int32_t capRed;
};

constexpr int32_t kBloomMaxGain = 1 << 20;

// The parameters for a gain (held to 0 .. kBloomMaxGain) and a colour 0x00BBGGRR whose
// bytes are the caps of red (byte 0), green and blue.
BloomRowParams BloomRowParamsFor(int32_t gain, uint32_t colour);

// Brightens `width` pixels of p in place, reading the blur q beside them; through the
// kernel table.
void BloomRow(unsigned char* p, const unsigned char* q, int width, const BloomRowParams& params);

void BloomRow_generic(unsigned char* p, const unsigned char* q, int width,
                      const BloomRowParams& params);
void BloomRow_sse2(unsigned char* p, const unsigned char* q, int width,
                   const BloomRowParams& params);
void BloomRow_avx2(unsigned char* p, const unsigned char* q, int width,
                   const BloomRowParams& params);
void BloomRow_avx512(unsigned char* p, const unsigned char* q, int width,
                     const BloomRowParams& params);

} // namespace veltrane::ipp
