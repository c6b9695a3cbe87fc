// The renderer's brightness step as a colour map: every colour byte v of a face becomes
// the low 8 bits of trunc(factor * v + 0.5); alpha never changes.
#pragma once

#include "imaging/kernels/ColourMap.h"

namespace veltrane {

// Keeps the map of the last factor asked for: the faces of a flat mesh share one light, so
// most faces of a frame find their map already made.
class BrightnessTable {
public:
    const ipp::ColourMap& For(double factor);

private:
    ipp::ColourMap map_;
    double factor_ = 0.0;
    bool valid_ = false;
};

} // namespace veltrane
