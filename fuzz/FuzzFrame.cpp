/*
 * Builds a test frame whose storage ends exactly at the last pixel. Pixels get a seeded
 * pseudo-random pattern and the gaps between rows get kPaddingByte. The record points at the first
 * row in memory or, when bottom-up, at the last row with a negative step. After an operation,
 * PaddingIntact and Digest read the same storage to find stray writes.
 */
#include "FuzzFrame.h"

#include <cstdio>
#include <cstdlib>

namespace veltrane::fuzz {

FuzzFrame::FuzzFrame(int width, int height, int bytesPerPixel, int padding, bool bottomUp,
                     uint32_t seed)
    : rowBytes_(width * bytesPerPixel + padding), usedBytes_(width * bytesPerPixel),
      height_(height) {
    // The last row ends at its last pixel: nothing after it belongs to the frame.
    if (width > 0 && height > 0) {
        // For width 3, 4 bytes per pixel, padding 2 and height 2, rows are 14 bytes with 12 used,
        // so storage is 26 bytes. A zero width or height leaves storage empty.
        storage_.resize(static_cast<size_t>(rowBytes_) * (height - 1) + usedBytes_);
    }
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < storage_.size(); ++i) {
        const bool inPadding = static_cast<int>(i % rowBytes_) >= usedBytes_;
        state = state * 1103515245u + 12345u;
        storage_[i] = inPadding ? kPaddingByte : static_cast<uint8_t>(state >> 24);
    }
    uint8_t* first = storage_.empty() ? nullptr : storage_.data();
    if (bottomUp && first != nullptr) {
        first += static_cast<size_t>(rowBytes_) * (height - 1);
    }
    desc_.data = first;
    desc_.width = width;
    desc_.height = height;
    desc_.rowBytes = bottomUp ? -rowBytes_ : rowBytes_;
    desc_.bytesPerPixel = bytesPerPixel;
    desc_.format = 0;
}

bool FuzzFrame::PaddingIntact() const {
    if (storage_.empty()) {
        return true;
    }
    // The last row has no padding after it, so only the rows before it are checked.
    for (int row = 0; row + 1 < height_; ++row) {
        for (int i = usedBytes_; i < rowBytes_; ++i) {
            if (storage_[static_cast<size_t>(row) * rowBytes_ + i] != kPaddingByte) {
                return false;
            }
        }
    }
    return true;
}

uint64_t FuzzFrame::Digest() const {
    uint64_t hash = 14695981039346656037u; // FNV-1a
    for (const uint8_t byte : storage_) {
        hash = (hash ^ byte) * 1099511628211u;
    }
    return hash;
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace veltrane::fuzz
