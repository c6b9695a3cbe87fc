/*
 * Builds the renderer's transforms. Each Set call starts from the identity and writes only its own
 * entries, and the static makers wrap those calls as values. PreMultiply chains matrices so that a
 * point passes through the right-hand one first, and TransformPoint applies the result with a
 * perspective divide.
 */
#include "render3d/Matrix4.h"

#include <cmath>

namespace veltrane {

void Matrix4::SetZero() {
    for (auto& row : m) {
        for (double& element : row) {
            element = 0.0;
        }
    }
}

void Matrix4::SetIdentity() {
    SetZero();
    m[0][0] = m[1][1] = m[2][2] = m[3][3] = 1.0;
}

void Matrix4::SetTranslation(double x, double y, double z) {
    SetIdentity();
    m[0][3] = x;
    m[1][3] = y;
    m[2][3] = z;
}

void Matrix4::SetRotationX(double angle) {
    SetIdentity();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m[1][1] = c;
    // With these signs (0, 1, 0) maps to (0, cos, -sin), so a quarter turn sends +y to -z.
    m[1][2] = s;
    m[2][1] = -s;
    m[2][2] = c;
}

void Matrix4::SetRotationY(double angle) {
    SetIdentity();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m[0][0] = c;
    m[0][2] = -s;
    m[2][0] = s;
    m[2][2] = c;
}

void Matrix4::SetRotationZ(double angle) {
    SetIdentity();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
}

Matrix4 Matrix4::Translation(double x, double y, double z) {
    Matrix4 out;
    out.SetTranslation(x, y, z);
    return out;
}

Matrix4 Matrix4::RotationX(double angle) {
    Matrix4 out;
    out.SetRotationX(angle);
    return out;
}

Matrix4 Matrix4::RotationY(double angle) {
    Matrix4 out;
    out.SetRotationY(angle);
    return out;
}

Matrix4 Matrix4::RotationZ(double angle) {
    Matrix4 out;
    out.SetRotationZ(angle);
    return out;
}

void Matrix4::SetPerspective(double eyeDistance) {
    SetIdentity();
    // An eye at (almost) zero distance would divide by zero: keep the identity.
    m[3][2] = std::fabs(eyeDistance) < double(1e-6f) ? 0.0 : -1.0 / eyeDistance;
}

Vector3D Matrix4::TransformPoint(Vector3D p) const {
    const double x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
    const double y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
    const double z = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3];
    // w stays 1 unless the last row was changed, as SetPerspective does: with m32 = -1/d and d =
    // 10, a point at z = 5 gets w = 0.5, and its x, y and z are doubled.
    const double w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
    // Here the limit is the double 1e-6 itself: a w this small would throw the point
    // towards infinity, so it is left undivided (as is w = 0, and w = 1 needs no work).
    if (w != 1.0 && std::fabs(w) > 1e-6) {
        return {x / w, y / w, z / w};
    }
    return {x, y, z};
}

Matrix4 Matrix4::PreMultiply(const Matrix4& left) const {
    Matrix4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Entry (r, c) is row r of left times column c of this; for example, Translation(1, 0,
            // 0).PreMultiply(Translation(0, 2, 0)) leaves column 3 holding (1, 2, 0, 1).
            double sum = left.m[r][0] * m[0][c];
            for (int k = 1; k < 4; ++k) {
                sum += left.m[r][k] * m[k][c];
            }
            out.m[r][c] = sum;
        }
    }
    return out;
}

} // namespace veltrane
