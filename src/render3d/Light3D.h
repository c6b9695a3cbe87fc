// A light turns a face's normal into a brightness factor.
#pragma once

#include "render3d/Vector3D.h"

namespace veltrane {

// Lights are stack objects of a render; the renderer's list only points at them and
// never deletes one, so there is no virtual destructor (and it is protected so nothing
// can delete through the base).
class Light3D {
public:
    // normal: the face's unit normal after projection; point: the mean of its projected
    // corners. twoSided: faces seen from behind are lit like their front.
    virtual double Intensity(Vector3D normal, Vector3D point, bool twoSided) const = 0;

protected:
    Light3D() = default;
    Light3D(const Light3D&) = default;
    Light3D& operator=(const Light3D&) = default;
    ~Light3D() = default;
};

} // namespace veltrane
