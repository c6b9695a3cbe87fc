// floor, ceil, min and max of doubles without library calls, for the warp's per-row and
// per-edge-pixel work: the baseline instruction set has no rounding instruction, and
// std::fmin / std::fmax are calls wherever NaN must be honoured.
#pragma once

#include <cmath>
#include <cstdint>

namespace veltrane::ipp {

// Exact for every value: beyond 2^52 (and for infinities and NaN) a double is already
// whole. Only the sign of a zero result can differ from std::floor's, which no comparison
// or integer conversion sees.
static inline double FloorWhole(double v) {
    if (!(std::fabs(v) < 0x1p52)) {
        return v;
    }
    const double t = static_cast<double>(static_cast<int64_t>(v));
    return t > v ? t - 1.0 : t;
}

static inline double CeilWhole(double v) {
    if (!(std::fabs(v) < 0x1p52)) {
        return v;
    }
    const double t = static_cast<double>(static_cast<int64_t>(v));
    return t < v ? t + 1.0 : t;
}

// As std::fmin / std::fmax when `b` may be NaN (then `a` is kept) and `a` is not NaN.
static inline double MinKeep(double a, double b) {
    return b < a ? b : a;
}

static inline double MaxKeep(double a, double b) {
    return b > a ? b : a;
}

} // namespace veltrane::ipp
