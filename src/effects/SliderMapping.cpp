/*
 * Holds raw slider floats to a whole count between lo and hi, and turns cohesion into its square
 * root rounded to float.
 */
#include "effects/SliderMapping.h"

#include <cmath>

namespace veltrane {

int32_t CountParam(float raw, int32_t lo, int32_t hi) {
    const auto count = static_cast<float>(double(raw) * (hi - lo) + lo);
    if (!(count >= float(lo))) { // NaN lands here too
        return lo;
    }
    if (count >= float(hi)) {
        return hi;
    }
    return static_cast<int32_t>(count);
}

double OverlapFromCohesion(float raw) {
    // The double result carries only float precision; for example, raw 0.25 gives exactly 0.5.
    return static_cast<float>(std::sqrt(double(raw)));
}

} // namespace veltrane
