// Comparing regions of test frames with a tolerance, for render tests whose faces are
// warped back onto their own place: bilinear sampling may move a value by a level or two.
#pragma once

#include <cstdint>

#include "support/TestFrame.h"

namespace veltrane::test {

// Pixels [x0, x1) x [y0, y1).
struct Region {
    int x0, y0, x1, y1;
};

// A picture without sharp edges, so that a sub-pixel shift changes it by a level at most,
// while a mirrored or misplaced region differs by far more: blue rises to the right,
// green downwards, red along the diagonal; alpha is opaque. `seed` shifts the ramps.
void FillRamps(TestFrame& frame, int seed);

// The frame mirrored left to right, or top to bottom when `topBottom` is set, with the
// original's row layout.
TestFrame Mirrored(const TestFrame& frame, bool topBottom);

// Mean absolute difference of all four channels over the region.
double MeanDifference(const TestFrame& a, const TestFrame& b, Region region);

// Pixels of the region whose four bytes are all `bgra` (0xAARRGGBB as TestFrame::Bgra).
int CountPixels(const TestFrame& frame, Region region, uint32_t bgra);

// Pixels of the region whose four bytes each lie within `tolerance` of b's at that place.
int CountClosePixels(const TestFrame& a, const TestFrame& b, Region region, int tolerance);

} // namespace veltrane::test
