#include "render3d/LinearLight.h"

namespace veltrane {

double LinearLight::Intensity(Vector3D normal, Vector3D /*point*/, bool twoSided) const {
    const double e = Dot(direction, normal);
    double f = -e;
    if (twoSided && f < 0.0) {
        f = e; // a face seen from behind is lit like its front
    }
    // Written so that a NaN term falls to the ambient floor.
    double lit = 0.0;
    if (f > 1.0) {
        lit = 1.0;
    } else if (f > 0.0) {
        lit = f;
    }
    return ambient + (1.0 - ambient) * lit;
}

} // namespace veltrane
