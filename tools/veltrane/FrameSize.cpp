/*
 * Reads a WxH size by splitting at the first x or X and requiring each side to be a whole number
 * from 1 to kMaxImageSide.
 */
#include "FrameSize.h"

#include <charconv>
#include <string>

#include "HostError.h"
#include "PngIo.h"
#include "TextMatch.h"

namespace veltrane::host {
namespace {

// from_chars must consume the whole side, so "64a" fails; an empty side fails too, and a value
// beyond int range reports an error.
bool ParseSide(std::string_view text, int& side) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && side >= 1 &&
           side <= kMaxImageSide;
}

} // namespace

FrameSize FrameSize::Parse(std::string_view text) {
    FrameSize size;
    // Only the first x splits, so "640x360x2" leaves "360x2" as the height, which fails.
    const size_t cross = text.find_first_of("xX");
    if (cross == std::string_view::npos || !ParseSide(text.substr(0, cross), size.width) ||
        !ParseSide(text.substr(cross + 1), size.height)) {
        throw HostError("bad size " + Quoted(text) + ": give WxH with both sides from 1 to " +
                        std::to_string(kMaxImageSide) + ", e.g. 640x360");
    }
    return size;
}

} // namespace veltrane::host
