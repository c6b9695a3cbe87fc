/*
 * Helpers for render tests that build a smooth test picture, mirror a frame, and measure how far
 * two frames differ over a half-open region. FillRamps gives the input. Mirrored gives the picture
 * a flipped placement would produce. The three measures compare a render with either one. All of
 * them read pixels through TestFrame::At or Bgra, so the region must lie inside every frame it is
 * used with.
 */
#include "support/FrameCompare.h"

#include <algorithm>
#include <cstdlib>

namespace veltrane::test {

void FillRamps(TestFrame& frame, int seed) {
    // The divisors are one less than the side, so the last column or row reaches the full ramp of
    // 200; a side of 1 uses 1 to avoid dividing by zero. Example: width 11 gives w = 10, so x = 10
    // gives blue 220 with seed 0; the cast wraps larger sums, so seed 6 gives 262, stored as 6.
    const int w = frame.width() > 1 ? frame.width() - 1 : 1;
    const int h = frame.height() > 1 ? frame.height() - 1 : 1;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            uint8_t* p = frame.At(x, y);
            p[0] = static_cast<uint8_t>(20 + x * 200 / w + seed * 7);
            p[1] = static_cast<uint8_t>(20 + y * 200 / h + seed * 5);
            p[2] = static_cast<uint8_t>(10 + (x * 100 / w + y * 100 / h) + seed * 11);
            p[3] = 255;
        }
    }
}

TestFrame Mirrored(const TestFrame& frame, bool topBottom) {
    TestFrame mirrored(frame); // laid out as the original, bottom-up rows included
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const uint8_t* p = topBottom ? frame.At(x, frame.height() - 1 - y)
                                         : frame.At(frame.width() - 1 - x, y);
            std::copy(p, p + 4, mirrored.At(x, y));
        }
    }
    return mirrored;
}

double MeanDifference(const TestFrame& a, const TestFrame& b, Region region) {
    long total = 0;
    long count = 0;
    for (int y = region.y0; y < region.y1; ++y) {
        for (int x = region.x0; x < region.x1; ++x) {
            for (int c = 0; c < 4; ++c) {
                total += std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c]));
            }
            count += 4;
        }
    }
    // An empty region gives 0 instead of a division by zero.
    return count > 0 ? double(total) / double(count) : 0.0;
}

int CountPixels(const TestFrame& frame, Region region, uint32_t bgra) {
    int count = 0;
    for (int y = region.y0; y < region.y1; ++y) {
        for (int x = region.x0; x < region.x1; ++x) {
            count += frame.Bgra(x, y) == bgra;
        }
    }
    return count;
}

int CountClosePixels(const TestFrame& a, const TestFrame& b, Region region, int tolerance) {
    int count = 0;
    for (int y = region.y0; y < region.y1; ++y) {
        for (int x = region.x0; x < region.x1; ++x) {
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                worst = std::max(worst, std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c])));
            }
            // A pixel counts when its largest channel difference is within the tolerance, so a
            // tolerance of 0 counts exact matches only.
            count += worst <= tolerance;
        }
    }
    return count;
}

} // namespace veltrane::test
