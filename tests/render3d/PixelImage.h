// Test pictures: pixels kept in a vector with padded rows, seen through an ImageBuffer view.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "imaging/ImageBuffer.h"

namespace veltrane::test {

struct Bgra {
    uint8_t b = 0, g = 0, r = 0, a = 0;
    friend bool operator==(const Bgra&, const Bgra&) = default;
};

// Rows carry `padding` spare bytes, filled with a marker so writes past a row show up.
class PixelImage {
public:
    static constexpr uint8_t kPadMarker = 0xA5;

    PixelImage(int width, int height, int padding = 12, int format = 0)
        : rowBytes_(width * 4 + padding),
          pixels_(static_cast<size_t>(rowBytes_) * (height > 0 ? height : 0), kPadMarker) {
        view.Wrap(pixels_.data(), width, height, rowBytes_, 4, format);
    }

    PixelImage(const PixelImage&) = delete; // the view points into this object's pixels
    PixelImage& operator=(const PixelImage&) = delete;

    int width() const { return view.width; }
    int height() const { return view.height; }

    Bgra At(int x, int y) const {
        const uint8_t* p = pixels_.data() + static_cast<size_t>(y) * rowBytes_ + 4 * x;
        return {p[0], p[1], p[2], p[3]};
    }
    void Set(int x, int y, Bgra c) {
        uint8_t* p = pixels_.data() + static_cast<size_t>(y) * rowBytes_ + 4 * x;
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
        p[3] = c.a;
    }
    void FillWith(Bgra c) {
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                Set(x, y, c);
    }
    void Randomise(uint32_t seed) {
        std::mt19937 rng(seed);
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                Set(x, y, {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())});
    }
    // True when every padding byte still holds the marker.
    bool PaddingIntact() const {
        for (int y = 0; y < height(); ++y)
            for (int i = width() * 4; i < rowBytes_; ++i)
                if (pixels_[static_cast<size_t>(y) * rowBytes_ + i] != kPadMarker)
                    return false;
        return true;
    }
    bool SamePixels(const PixelImage& other) const {
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (!(At(x, y) == other.At(x, y)))
                    return false;
        return true;
    }

    ImageBuffer view; // non-owning

private:
    int rowBytes_;
    std::vector<uint8_t> pixels_;
};

} // namespace veltrane::test
