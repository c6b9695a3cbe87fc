/*
 * Moves a picture away from the eye by 5 sin(pi t) depth units, deepest at t = 0.5; any depth of
 * zero or less gives the identity.
 */
#include "effects/DepthPush.h"

#include <cmath>

namespace veltrane {
namespace {

constexpr double kPi = 3.141592653589793;

} // namespace

Matrix4 DepthPush(double t, float depth) {
    Matrix4 world;
    if (depth > 0.0f) {
        world.SetTranslation(0.0, 0.0, -5.0 * std::sin(kPi * t) * double(depth));
    } else {
        world.SetIdentity();
    }
    return world;
}

} // namespace veltrane
