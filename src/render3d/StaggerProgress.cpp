#include "render3d/StaggerProgress.h"

#include <cmath>

namespace veltrane {

double StaggerProgress(int32_t i, int32_t n, double overlap, double t) {
    const double run = 1.0 / (overlap + (1.0 - overlap) * n);
    // Only a set of no pieces without overlap has no finite run; nothing moves then,
    // rather than answering NaN.
    if (!std::isfinite(run)) {
        return 0.0;
    }
    const double start = (1.0 - overlap) * run * i;
    // Tested in this order, a run of zero length never divides.
    if (t <= start) {
        return 0.0;
    }
    if (t >= start + run) {
        return 1.0;
    }
    return (t - start) / run;
}

} // namespace veltrane
