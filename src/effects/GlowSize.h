// How strong and how wide the transitions' glow is: every glowing class swells its glow
// along a half sine of the progress and sizes the bloom by the picture's height.
#pragma once

#include <cstdint>

namespace veltrane {

// sin(3.1415f x t): 0 at the start, strongest halfway. The constant is the transitions'
// own single-precision 3.1415, not pi, so the glow is not quite 0 just below t = 1.
double GlowSwell(double t);

// The bloom radius, before truncation, of a picture `height` pixels high at glow strength
// s: height x (fog x s) x 0.2f, with fog x s kept in double. Taking height x fog first
// can land a hair below a whole radius and lose a pixel.
double BloomRadius(int32_t height, float fog, double s);

} // namespace veltrane
