#include "effects/GlowSize.h"

#include <cmath>

namespace veltrane {
namespace {

constexpr double kHalfWave = double(3.1415f);
// The bloom radius is this fraction of the picture's height at full fog and strength.
constexpr double kRadiusPerHeight = double(0.2f);

} // namespace

double GlowSwell(double t) {
    return std::sin(kHalfWave * t);
}

double BloomRadius(int32_t height, float fog, double s) {
    return height * (double(fog) * s) * kRadiusPerHeight;
}

} // namespace veltrane
