#include "render3d/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace veltrane {

int32_t TruncateToInt32(double v) {
    // The open interval of doubles whose truncation fits 32 bits; NaN fails both tests.
    if (v > -2147483649.0 && v < 2147483648.0) {
        return static_cast<int32_t>(v);
    }
    return std::numeric_limits<int32_t>::min();
}

double SnapToInteger(double x) {
    constexpr double kEpsilon = double(1e-5f);
    if (x > 0.0) {
        const int32_t whole = TruncateToInt32(x);
        const int32_t up = TruncateToInt32(x + kEpsilon);
        if (up > whole) {
            return up; // just below the next integer
        }
        if (TruncateToInt32(x - kEpsilon) < whole) {
            return whole; // just above a positive integer
        }
        if (x - kEpsilon <= 0.0) {
            return 0.0; // just above zero
        }
        return x;
    }
    if (x < 0.0) {
        // Negative coordinates lie off the frame; only a hair's breadth below 0 snaps.
        return x + kEpsilon >= 0.0 ? 0.0 : x;
    }
    return x; // 0 or NaN
}

double EaseInOut(double t, double power, double edge) {
    if (power < 0.01) {
        power = 0.01;
    }
    if (edge > 0.5) {
        edge = 0.5;
    } else if (edge <= 0.0) {
        return t;
    }
    if (power == 1.0) {
        return t;
    }
    t = std::clamp(t, 0.0, 1.0);
    if (t <= edge) {
        const double f = t / edge;
        return edge * std::pow(f, power) * (1.0 - f) + t * f;
    }
    if (t >= 1.0 - edge) {
        const double f = (t - (1.0 - edge)) / edge;
        return (edge * std::pow(f, 1.0 / power) + 1.0 - edge) * f + t * (1.0 - f);
    }
    return t;
}

} // namespace veltrane
