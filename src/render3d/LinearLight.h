// The directional light with an ambient floor that every render uses.
#pragma once

#include "render3d/Light3D.h"
#include "render3d/Vector3D.h"

namespace veltrane {

// The render fills the fields directly: direction (0, 0, -1), from the viewer into the
// scene, and an ambient factor in [0, 1]. The direction is not normalised, so a longer
// one can push the light term past 1, where it is capped.
class LinearLight final : public Light3D {
public:
    // ambient + (1 - ambient) * clamp(-direction . normal, 0, 1); with twoSided the
    // absolute value of the dot product counts. A NaN normal gives ambient.
    double Intensity(Vector3D normal, Vector3D point, bool twoSided) const override;

    Vector3D direction;   // the direction the light travels
    double ambient = 0.0; // factor of a face the light does not reach
};

} // namespace veltrane
