#include "effects/CameraSway.h"

#include <cmath>
#include <numbers>

namespace veltrane {
namespace {

// The roll about the view axis follows the turn about Y at a tenth of its angle; the
// factor is a single-precision constant.
constexpr double kRollPerYaw = double(0.1f);
// At b = 1 and mid-transition the picture is pushed this many units away from the eye
// (which sits 6 units in front of the screen plane).
constexpr double kPushDepth = 10.0;

} // namespace

Matrix4 CameraSway(double t, double b, double x, double y) {
    constexpr double pi = std::numbers::pi;
    const double s = std::sin(pi * t);
    const double largest = s * pi * 0.5 * b;

    Matrix4 push;
    push.SetTranslation(0.0, 0.0, -kPushDepth * b * s);
    Matrix4 yaw;
    yaw.SetRotationY((2.0 * x - 1.0) * largest);
    Matrix4 pitch;
    pitch.SetRotationX((2.0 * y - 1.0) * largest);
    Matrix4 roll;
    roll.SetRotationZ(kRollPerYaw * (2.0 * x - 1.0) * largest);

    // Roll first, then pitch, then yaw, then the push.
    return roll.PreMultiply(pitch).PreMultiply(yaw).PreMultiply(push);
}

} // namespace veltrane
