// The glow's tone step, one row at a time: every colour byte v of a pixel becomes
//   clamp(trunc(scale * v + weight_c * curve[blue + green + red]), 0, 255)
// computed in double precision (a NaN gives 0); alpha is kept. The curve is given for
// every possible sum 0..765, so the per-pixel work is one look-up and a little arithmetic.
// Every variant forms the same double products and sums, so all give the same bytes.
#pragma once

#include <cstdint>

namespace veltrane::ipp {

constexpr int kToneSums = 766; // blue + green + red runs 0..765

struct ToneRowTable {
    double scale;            // applied to the channel's own value
    double weights[3];       // blue, green, red
    double curve[kToneSums]; // by blue + green + red
};

// A tone result truncated and limited to a byte; NaN gives 0. Written as two selects that
// map straight onto the vector max and min instructions. Internal linkage: the variant
// files, compiled for wider processors, include this header too, and the linker must never
// pick a copy of theirs for the generic code.
static inline unsigned char ToneByte(double x) {
    const double low = x > 0.0 ? x : 0.0;
    const double clamped = low < 255.0 ? low : 255.0;
    return static_cast<unsigned char>(static_cast<int32_t>(clamped));
}

// Tones `width` pixels at p in place; through the kernel table.
void ToneRow(unsigned char* p, int width, const ToneRowTable& table);

void ToneRow_generic(unsigned char* p, int width, const ToneRowTable& table);
void ToneRow_sse2(unsigned char* p, int width, const ToneRowTable& table);
void ToneRow_avx2(unsigned char* p, int width, const ToneRowTable& table);
void ToneRow_avx512(unsigned char* p, int width, const ToneRowTable& table);

} // namespace veltrane::ipp
