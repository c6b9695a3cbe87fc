// The swaying camera of the louver grid and the rotating frames: the picture is pushed
// away from the eye and tilted towards a point, most in mid-transition and not at all at
// either end.
#pragma once

#include "render3d/Matrix4.h"

namespace veltrane {

// World matrix for progress t, sway amount b (0..1) and tilt point (x, y) (0..1 each,
// 0.5 meaning no turn on that axis). With s = sin(pi t) and the largest angle
// p = s * pi/2 * b, a point is turned about Z by 0.1 (2x - 1) p, then about X by
// (2y - 1) p, then about Y by (2x - 1) p, and last pushed 10 b s units away from the eye.
// b = 0 or t = 0 gives the identity; t = 1 gives it up to rounding.
Matrix4 CameraSway(double t, double b, double x, double y);

} // namespace veltrane
