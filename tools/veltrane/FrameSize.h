// A frame size given as WxH on the command line.
#pragma once

#include <string_view>

namespace veltrane::host {

struct FrameSize {
    int width = 0;
    int height = 0;

    // "640x360" (an upper-case X too). Throws HostError unless both sides are whole numbers
    // from 1 to kMaxImageSide.
    static FrameSize Parse(std::string_view text);
};

} // namespace veltrane::host
