#include "TestCards.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace veltrane::host {
namespace {

struct Rgb {
    uint8_t r, g, b;
};

void Put(BgraImage& image, int x, int y, Rgb c) {
    uint8_t* p = image.Pixel(x, y);
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
    p[3] = 255;
}

uint8_t Mix(uint8_t a, uint8_t b, double t) {
    return static_cast<uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
}

// Pixel centres in units of the shorter side, origin at the picture's centre, y down.
struct Centred {
    double x, y;
};
Centred CentreOf(const BgraImage& image, int x, int y) {
    const double unit = std::min(image.width, image.height);
    return {(x + 0.5 - image.width / 2.0) / unit, (y + 0.5 - image.height / 2.0) / unit};
}

// Seven bars at 75% (white, yellow, cyan, green, magenta, red, blue) over the top two thirds.
Rgb BarColour(int bar) {
    constexpr uint8_t on = 191;
    const bool r = bar == 0 || bar == 1 || bar == 4 || bar == 5;
    const bool g = bar <= 3;
    const bool b = bar == 0 || bar == 2 || bar == 4 || bar == 6;
    return {r ? on : uint8_t{0}, g ? on : uint8_t{0}, b ? on : uint8_t{0}};
}

} // namespace

BgraImage MakeOutgoingCard(int width, int height) {
    BgraImage card(width, height);
    const int barsBottom = height * 2 / 3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb c;
            if (y < barsBottom || height < 3) {
                c = BarColour(x * 7 / width);
            } else {
                const auto grey = static_cast<uint8_t>(width > 1 ? x * 255 / (width - 1) : 128);
                c = {grey, grey, grey};
            }
            // A black disc with a white ring, a third of the shorter side across.
            const Centred p = CentreOf(card, x, y);
            const double r = std::hypot(p.x, p.y);
            if (r < 0.17) {
                c = {16, 16, 16};
            } else if (r < 0.2) {
                c = {240, 240, 240};
            }
            Put(card, x, y, c);
        }
    }
    return card;
}

BgraImage MakeIncomingCard(int width, int height) {
    BgraImage card(width, height);
    const Rgb from{20, 60, 160}; // deep blue, top left
    const Rgb to{245, 150, 40};  // orange, bottom right
    // Grid lines every eighth of each side, one pixel in every 64 at least.
    const int stepX = std::max(2, width / 8);
    const int stepY = std::max(2, height / 8);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double t = (static_cast<double>(x) / std::max(1, width - 1) +
                              static_cast<double>(y) / std::max(1, height - 1)) /
                             2.0;
            Rgb c{Mix(from.r, to.r, t), Mix(from.g, to.g, t), Mix(from.b, to.b, t)};
            if (x % stepX == 0 || y % stepY == 0) {
                c = {235, 235, 235};
            }
            // An upward triangle, 0.6 of the shorter side tall, centred.
            const Centred p = CentreOf(card, x, y);
            const double top = -0.3;
            const double bottom = 0.3;
            if (p.y >= top && p.y <= bottom &&
                std::abs(p.x) <= (p.y - top) / (bottom - top) * 0.35) {
                c = {250, 230, 30};
            }
            Put(card, x, y, c);
        }
    }
    return card;
}

} // namespace veltrane::host
