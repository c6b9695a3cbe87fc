// A host frame for fuzz targets, allocated to exactly the bytes its record describes, so
// AddressSanitizer sees a read or write past the last pixel, and with the gaps between rows
// filled with a known byte, so a write into them is caught as well.
#pragma once

#include <cstdint>
#include <vector>

#include "veltrane/FrameRecords.h"

namespace veltrane::fuzz {

class FuzzFrame {
public:
    // `padding` bytes after each row; `bottomUp` describes the rows with a negative step from
    // the last row in memory. Pixels are filled from `seed`, padding with kPaddingByte.
    FuzzFrame(int width, int height, int bytesPerPixel, int padding, bool bottomUp, uint32_t seed);

    FrameDesc* desc() { return &desc_; }
    const FrameDesc* desc() const { return &desc_; }
    bool Empty() const { return storage_.empty(); }
    // Whether every padding byte still holds kPaddingByte.
    bool PaddingIntact() const;
    // A digest of every byte, to see that a frame only read was left alone.
    uint64_t Digest() const;

    static constexpr uint8_t kPaddingByte = 0xA7;

private:
    int rowBytes_ = 0;
    int usedBytes_ = 0;
    int height_ = 0;
    std::vector<uint8_t> storage_;
    FrameDesc desc_{};
};

// Stops the fuzzer with a message when a property does not hold.
[[noreturn]] void Fail(const char* what);
inline void Check(bool holds, const char* what) {
    if (!holds) {
        Fail(what);
    }
}

} // namespace veltrane::fuzz
