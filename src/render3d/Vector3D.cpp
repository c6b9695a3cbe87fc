/*
 * Division, normalisation, length and unit face normals for Vector3D. Divide and Normalize both
 * give the zero vector instead of dividing by a magnitude below kTinyDivisor.
 */
#include "render3d/Vector3D.h"

#include <cmath>

namespace veltrane {

namespace {
// The near-zero limit of divisions and normalisation, a single-precision constant.
constexpr double kTinyDivisor = double(1e-6f);
} // namespace

Vector3D Vector3D::Divide(double s) const {
    if (std::fabs(s) < kTinyDivisor) {
        return {};
    }
    return {x / s, y / s, z / s};
}

void Vector3D::Normalize() {
    const double length = Length(*this);
    if (length < kTinyDivisor) {
        x = y = z = 0.0;
        return;
    }
    x /= length;
    y /= length;
    z /= length;
}

double Length(Vector3D v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vector3D FaceNormal(Vector3D p0, Vector3D p1, Vector3D p2) {
    // Collinear or coincident points give a cross product too short to normalise, so the normal
    // comes back as zero.
    Vector3D n = Cross(p1.Subtract(p0), p2.Subtract(p0));
    n.Normalize();
    return n;
}

} // namespace veltrane
