// A test image for the kernels: pixels with padded rows inside guard bytes, filled with
// seeded random bytes (padding and guards too), so that a test can check both the
// result area and that nothing outside it changed.
#pragma once

#include "imaging/kernels/IppTypes.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace veltrane::ipp::test {

class KernelTestImage {
public:
    static constexpr int kGuard = 64;

    KernelTestImage(int width, int height, int pixelBytes, int padBytes, uint32_t seed)
        : width_(width), height_(height), pixelBytes_(pixelBytes),
          step_(width * pixelBytes + padBytes),
          bytes_(size_t(kGuard) * 2 + size_t(step_) * size_t(height)) {
        std::mt19937 random(seed);
        for (auto& b : bytes_) {
            b = static_cast<unsigned char>(random() & 0xFF);
        }
    }

    unsigned char* Data() { return bytes_.data() + kGuard; }
    const unsigned char* Data() const { return bytes_.data() + kGuard; }
    int Step() const { return step_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    IppiSize Size() const { return IppiSize{width_, height_}; }
    unsigned char* At(int x, int y) { return Data() + intptr_t(y) * step_ + x * pixelBytes_; }
    const unsigned char* At(int x, int y) const {
        return Data() + intptr_t(y) * step_ + x * pixelBytes_;
    }
    const std::vector<unsigned char>& Bytes() const { return bytes_; }

    // Whether every byte outside the area of `w` x `h` pixels at the top-left (row padding,
    // rows below, guards) is still what `before` holds.
    bool OutsideUnchanged(const std::vector<unsigned char>& before, int w, int h) const {
        for (size_t i = 0; i < bytes_.size(); ++i) {
            const intptr_t offset = intptr_t(i) - kGuard;
            const bool inArea =
                offset >= 0 && offset / step_ < h && offset % step_ < intptr_t(w) * pixelBytes_;
            if (!inArea && bytes_[i] != before[i]) {
                return false;
            }
        }
        return true;
    }

    // Whether the w x h areas of two images hold the same bytes.
    bool SameArea(const KernelTestImage& other, int w, int h) const {
        for (int y = 0; y < h; ++y) {
            if (std::memcmp(At(0, y), other.At(0, y), size_t(w) * pixelBytes_) != 0) {
                return false;
            }
        }
        return true;
    }

private:
    int width_;
    int height_;
    int pixelBytes_;
    int step_;
    std::vector<unsigned char> bytes_;
};

inline bool HasAvx2() {
    return __builtin_cpu_supports("avx2");
}

} // namespace veltrane::ipp::test
