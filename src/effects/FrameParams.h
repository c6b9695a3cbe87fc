// The host's parameter values for one frame. Every parameter of the class is asked for
// exactly once, when the frame starts, in the order the class's description gives and by
// the type its descriptor declares; the frame's steps then take the values from here by
// parameter index, as often as they like, without asking the host again.
#pragma once

#include <array>
#include <cstdint>

#include "effects/EffectDescription.h"
#include "veltrane/HostInterfaces.h"
#include "veltrane/ParamRecords.h"

namespace veltrane {

class FrameParams {
public:
    // Reads every parameter of `description` from `host`, in its read order. The host's
    // answers are not examined: a value it does not write reads as zeros.
    FrameParams(IRenderHost* host, const EffectDescription& description);

    // The raw values, by the type the descriptor declares: a Float 0..1, a Choice index,
    // a Bool (any non-zero byte is on), a Point as two floats 0..1. An index the class
    // does not have reads as zeros.
    float Float(int index) const { return At(index).number; }
    int32_t Choice(int index) const { return At(index).index; }
    bool Bool(int index) const { return At(index).flag != 0; }
    ParamValue Point(int index) const { return At(index); }

private:
    ParamValue At(int index) const;

    std::array<ParamValue, kMaxEffectParams> values_{};
};

} // namespace veltrane
