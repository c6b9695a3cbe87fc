// The per-pixel step of the glow's bloom: each pixel is brightened towards its blurred
// surroundings where they are brighter than the pixel itself.
#pragma once

#include <cstdint>

#include "imaging/kernels/BloomRow.h"

namespace veltrane {

// For a pixel p and its blurred value q (4 bytes each, blue, green, red, alpha), with the
// luma of a pixel (76 red + 149 green + 30 blue) >> 8:
//   S = luma(p), U = (luma(q) * gain) >> 8, delta = max(U - S, 0);
//   each colour channel c := min(cap_c, p_c + ((delta * cap_c) >> 8));
//   alpha := min(255, max(p.alpha, U)).
// All integer arithmetic; gain is at most 2^20 (any larger gain gives the same bytes).
// The rows run through the imaging kernel table (ipp::BloomRow), so the processor
// variant bound there is the one used.
class BloomBrightener {
public:
    // colour: 0x00BBGGRR, the caps of red (byte 0), green and blue.
    BloomBrightener(int32_t gain, uint32_t colour);

    // Brightens `width` pixels of p in place, reading the blur q beside them.
    void Row(unsigned char* p, const unsigned char* q, int32_t width) const;

    // The same, one pixel at a time: the reference every vector variant must match.
    void RowScalar(unsigned char* p, const unsigned char* q, int32_t width) const;

    static constexpr int32_t kMaxGain = ipp::kBloomMaxGain;

private:
    ipp::BloomRowParams params_;
};

} // namespace veltrane
