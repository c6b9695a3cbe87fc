/*
 * Builds the bloom parameters once and hands each row to the imaging kernels: Row goes through the
 * bound kernel variant, RowScalar through the generic one.
 */
#include "render3d/BloomBrightener.h"

#include <algorithm>

namespace veltrane {

// Gain is clamped to [0, kMaxGain], so a negative gain counts as 0; the three colour bytes are
// taken from bits 16, 8 and 0, in that order.
BloomBrightener::BloomBrightener(int32_t gain, uint32_t colour)
    : params_{std::clamp(gain, 0, kMaxGain), static_cast<int32_t>((colour >> 16) & 0xFFu),
              static_cast<int32_t>((colour >> 8) & 0xFFu), static_cast<int32_t>(colour & 0xFFu)} {
}

void BloomBrightener::RowScalar(unsigned char* p, const unsigned char* q, int32_t width) const {
    ipp::BloomRow_generic(p, q, width, params_);
}

void BloomBrightener::Row(unsigned char* p, const unsigned char* q, int32_t width) const {
    ipp::BloomRow(p, q, width, params_);
}

} // namespace veltrane
