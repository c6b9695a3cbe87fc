/*
 * Moves a slice along one axis by its centre coordinate times sin(pi t), with pi in full double
 * precision.
 */
#include "effects/SliceStretch.h"

#include <cmath>

namespace veltrane {
namespace {

constexpr double kPi = 3.141592653589793;

} // namespace

Matrix4 SliceStretch(Vector3D centre, double t, bool aboutY) {
    const double spread = std::sin(kPi * t);
    return aboutY ? Matrix4::Translation(0.0, centre.y * spread, 0.0)
                  : Matrix4::Translation(centre.x * spread, 0.0, 0.0);
}

} // namespace veltrane
