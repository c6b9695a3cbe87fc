// A host-side picture: 8-bit blue, green, red, alpha, rows top-down and tightly packed. The
// effects treat the row lowest in memory as the top of the picture, so a frame over this
// buffer needs no flipping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "veltrane/FrameRecords.h"

namespace veltrane::host {

struct BgraImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes

    BgraImage() = default;
    BgraImage(int w, int h)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

    int rowBytes() const { return width * 4; }
    uint8_t* Pixel(int x, int y) {
        return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
    }
    const uint8_t* Pixel(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
    }

    // A frame record over these pixels. The effect only reads outgoing and incoming frames,
    // but the record's pointer is not const, hence the cast in the const overload.
    FrameDesc Frame() { return FrameDesc{pixels.data(), width, height, rowBytes(), 4, 0, 0, 0}; }
    FrameDesc Frame() const {
        return FrameDesc{
            const_cast<uint8_t*>(pixels.data()), width, height, rowBytes(), 4, 0, 0, 0};
    }
};

} // namespace veltrane::host
