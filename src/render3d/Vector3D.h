// A point or direction in view space: x to the right, y up, z towards the viewer.
#pragma once

namespace veltrane {

// A plain value: zero-filled or filled field by field where it is made
// (Vector3D{x, y, z}). Every operation but Normalize leaves the receiver unchanged.
struct Vector3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr Vector3D Add(Vector3D b) const { return {x + b.x, y + b.y, z + b.z}; }
    constexpr Vector3D Subtract(Vector3D b) const { return {x - b.x, y - b.y, z - b.z}; }
    constexpr Vector3D Scale(double s) const { return {x * s, y * s, z * s}; }

    // Division that never produces infinities: a divisor within 1e-6 (single precision)
    // of zero gives the zero vector. Face and mesh centroids divide their sums this way.
    Vector3D Divide(double s) const;

    // In place. A vector shorter than 1e-6 (single precision) becomes the zero vector.
    void Normalize();
};

constexpr double Dot(Vector3D a, Vector3D b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr Vector3D Cross(Vector3D a, Vector3D b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Euclidean length, sqrt(x*x + y*y + z*z).
double Length(Vector3D v);

// Unit normal of the plane through p0, p1, p2: Normalize((p1 - p0) x (p2 - p0)).
// The renderer's facing test passes a face's projected corners 0, 3 and 1.
Vector3D FaceNormal(Vector3D p0, Vector3D p1, Vector3D p2);

} // namespace veltrane
