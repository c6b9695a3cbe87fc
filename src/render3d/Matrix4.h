// 4x4 transform of doubles, stored by rows (m[row][column]), acting on column vectors:
// p' = M * (x, y, z, 1). Translation sits in column 3, the perspective term in row 3.
#pragma once

#include "render3d/Vector3D.h"

namespace veltrane {

// A plain value: sixteen doubles, no heap, nothing virtual, zero until a Set call.
// Matrices are built per frame and per face, so they stay cheap to copy.
//
// The rotations are the transposes of the textbook right-handed ones. For a positive
// angle: about X, +y turns towards -z; about Y, +x turns towards +z; about Z, +x turns
// towards -y (clockwise as the viewer sees it). Angles are in radians.
struct Matrix4 {
    double m[4][4] = {};

    void SetZero();
    void SetIdentity();
    void SetTranslation(double x, double y, double z);
    void SetRotationX(double angle);
    void SetRotationY(double angle);
    void SetRotationZ(double angle);
    // Eye on the +z axis at distance d: m32 = -1/d, so w = 1 - z/d. A distance within
    // 1e-6 (single precision) of zero gives the identity.
    void SetPerspective(double eyeDistance);

    // The matrices the Set calls make, as values: a chain of moves and turns then reads
    // as one expression.
    static Matrix4 Translation(double x, double y, double z);
    static Matrix4 RotationX(double angle);
    static Matrix4 RotationY(double angle);
    static Matrix4 RotationZ(double angle);

    // Transforms p as (x, y, z, 1) and divides by w unless w is 1 or |w| <= 1e-6, in which
    // case the point is returned undivided.
    Vector3D TransformPoint(Vector3D p) const;

    // left x this: applied to a point, this matrix acts first and `left` after it.
    // A chain A, then B, then C is A.PreMultiply(B).PreMultiply(C).
    Matrix4 PreMultiply(const Matrix4& left) const;
};

} // namespace veltrane
