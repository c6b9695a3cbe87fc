// Small numeric helpers of the renderer and the camera paths.
#pragma once

#include <cstdint>

namespace veltrane {

// Conversion to a 32-bit integer truncating towards zero. A value outside the 32-bit
// range (or NaN) gives INT32_MIN, the processor's "integer indefinite", instead of
// undefined behaviour: projected corners of nearly edge-on faces can be huge.
int32_t TruncateToInt32(double v);

// Snaps a pixel coordinate that lies within 1e-5 (single precision) of a whole number
// to that number, so corners that should meet on a pixel edge do. Positive values snap
// to the nearest integer; negative values only to 0; anything else is returned as is.
double SnapToInteger(double x);

// Ease-in-out curve through (0, 0), (edge, edge), (1 - edge, 1 - edge) and (1, 1), the
// identity between edge and 1 - edge. power shapes the ends (slope 0 at t = 0 for
// power > 1, 1/power at t = 1); power is raised to 0.01 at least, edge lowered to 0.5
// at most. edge <= 0 or power == 1 gives t itself, unclamped; otherwise t is clamped to
// [0, 1] first.
double EaseInOut(double t, double power, double edge);

} // namespace veltrane
