#include "render3d/BrightnessTable.h"

#include "render3d/MathUtil.h"

namespace veltrane {

const ipp::ColourMap& BrightnessTable::For(double factor) {
    if (valid_ && factor == factor_) {
        return map_;
    }
    // Each entry keeps the low 8 bits of the truncated value, as a byte store of the
    // 32-bit result would.
    for (int i = 0; i < 256; ++i) {
        map_.table[i] = static_cast<unsigned char>(TruncateToInt32(factor * i + 0.5) & 0xFF);
    }
    ipp::FitColourMap(map_, factor);
    factor_ = factor;
    valid_ = true;
    return map_;
}

} // namespace veltrane
