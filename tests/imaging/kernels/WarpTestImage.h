// Small helpers shared by the warp tests: a BGRA picture with padded rows, and an exact
// inside test for quadrilaterals with whole-number corners.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace veltrane::ipp::test {

struct Picture {
    int width;
    int height;
    int step; // bytes per row, >= 4 * width
    std::vector<unsigned char> bytes;

    Picture(int w, int h, int padding = 0, unsigned char fill = 0)
        : width(w), height(h), step(4 * w + padding),
          bytes(static_cast<size_t>(step) * static_cast<size_t>(h), fill) {}

    unsigned char* data() { return bytes.data(); }
    const unsigned char* data() const { return bytes.data(); }
    unsigned char* At(int x, int y) { return bytes.data() + y * step + 4 * x; }
    const unsigned char* At(int x, int y) const { return bytes.data() + y * step + 4 * x; }

    void FillRandom(std::mt19937& rng) {
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(rng() & 0xFF);
        }
    }
    void SetPixel(int x, int y, unsigned char b, unsigned char g, unsigned char r,
                  unsigned char a) {
        unsigned char* p = At(x, y);
        p[0] = b, p[1] = g, p[2] = r, p[3] = a;
    }
    bool PixelIs(int x, int y, const unsigned char value[4]) const {
        const unsigned char* p = At(x, y);
        return p[0] == value[0] && p[1] == value[1] && p[2] == value[2] && p[3] == value[3];
    }
};

// Whether the point (x, y) lies inside the convex quad q or on its boundary, exactly
// (whole-number corners, either winding).
inline bool InsideOrOn(const long long q[4][2], long long x, long long y) {
    int positive = 0;
    int negative = 0;
    for (int k = 0; k < 4; ++k) {
        const long long* a = q[k];
        const long long* b = q[(k + 1) % 4];
        const long long cross = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        positive += cross > 0;
        negative += cross < 0;
    }
    return positive == 0 || negative == 0;
}

} // namespace veltrane::ipp::test
