// Timing of pieces that start one after another with overlapping runs.
#pragma once

#include <cstdint>

namespace veltrane {

// Progress in [0, 1] of piece i of n at transition progress t. Each piece runs for
// w = 1 / (o + (1 - o) n) and starts (1 - o) w i after the first: with overlap o = 0 the
// pieces run strictly one after another, with o = 1 all run together; the last ends at
// t = 1.
double StaggerProgress(int32_t i, int32_t n, double overlap, double t);

} // namespace veltrane
