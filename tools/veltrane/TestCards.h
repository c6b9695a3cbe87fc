// The two built-in pictures a render uses when the user gives none. They differ everywhere
// and carry large shapes, so every kind of motion shows: the outgoing card is colour bars
// over a grey ramp with a ringed disc in the middle; the incoming card is a blue-to-orange
// gradient under a grid with a large triangle. Both are opaque and have no text.
#pragma once

#include "BgraImage.h"

namespace veltrane::host {

BgraImage MakeOutgoingCard(int width, int height);
BgraImage MakeIncomingCard(int width, int height);

} // namespace veltrane::host
