// A host-side picture: 8-bit blue, green, red, alpha, tightly packed and stored bottom-up:
// the picture's bottom row lies lowest in memory. The effects take the row lowest in memory
// as the bottom of the picture (their presets' vertical names hold only so), so the host
// keeps its pictures the way they are meant to be seen and hands them over as bottom-up
// frames. Everything outside the frame record counts rows from the top, as a viewer does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "veltrane/FrameRecords.h"

namespace veltrane::host {

struct BgraImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes, the bottom row first

    BgraImage() = default;
    BgraImage(int w, int h)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

    int rowBytes() const { return width * 4; }
    // Row `y` counted from the top of the picture.
    uint8_t* Row(int y) { return pixels.data() + RowOffset(y); }
    const uint8_t* Row(int y) const { return pixels.data() + RowOffset(y); }
    uint8_t* Pixel(int x, int y) { return Row(y) + static_cast<size_t>(x) * 4; }
    const uint8_t* Pixel(int x, int y) const { return Row(y) + static_cast<size_t>(x) * 4; }

    // A bottom-up frame record over these pixels: the pointer at the top row, a negative
    // row step. The effect only reads outgoing and incoming frames, but the record's
    // pointer is not const, hence the cast in the const overload.
    FrameDesc Frame() { return FrameDesc{Row(0), width, height, -rowBytes(), 4, 0, 0, 0}; }
    FrameDesc Frame() const {
        return FrameDesc{const_cast<uint8_t*>(Row(0)), width, height, -rowBytes(), 4, 0, 0, 0};
    }

private:
    size_t RowOffset(int y) const {
        return static_cast<size_t>(height - 1 - y) * static_cast<size_t>(rowBytes());
    }
};

} // namespace veltrane::host
