// The world matrix of the classes whose depth option pushes the whole scene away from the
// eye and brings it back: deepest halfway through the transition.
#pragma once

#include "render3d/Matrix4.h"

namespace veltrane {

// A translation of -5 sin(pi t) * depth along z for a depth above 0 (NaN included as
// none); the identity otherwise.
Matrix4 DepthPush(double t, float depth);

} // namespace veltrane
