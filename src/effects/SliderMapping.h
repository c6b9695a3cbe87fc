// Mappings from raw 0..1 slider values shared by the staggered transitions: a whole count
// and the overlap of staggered runs.
#pragma once

#include <cstdint>

namespace veltrane {

// A count slider displaying lo..hi: truncation of raw * (hi - lo) + lo, the sum kept in
// single precision first (raw 0.5 on 1..30 gives 15.5, so 15). Values outside the slider
// (a host or preset file may send any float, NaN included) are held to lo..hi, so that a
// stray value can neither build millions of faces nor convert NaN to an integer.
int32_t CountParam(float raw, int32_t lo, int32_t hi);

// Cohesion raw p overlaps the staggered runs by sqrt(p), in single precision: small
// settings already overlap noticeably.
double OverlapFromCohesion(float raw);

} // namespace veltrane
