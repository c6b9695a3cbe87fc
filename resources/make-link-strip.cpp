// Draws the link button's strip, link-strip.bmp: three frames of 120 x 30 pixels stacked
// top to bottom (pressed, hover, normal), 32-bit colour premultiplied by a per-pixel
// alpha, as AlphaBlend expects. The normal frame is the bare link; hover and pressed put a
// soft-edged pill behind it. Run make-link-strip.sh after changing it; the .bmp is kept in
// the tree because both builds read it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/SystemFont.h"

namespace {

using veltrane::platform::Bitmap;
using veltrane::platform::DeviceContext;

constexpr int kWidth = 120;
constexpr int kFrameHeight = 30;
constexpr int kFrames = 3;
constexpr const char* kLabel = "quorvel.example >";
constexpr int kLinkLength = 15; // the underlined part of the label, in characters

struct Colour {
    double r, g, b;
};

struct FrameLook {
    bool pill;
    Colour fill;
    Colour border;
    Colour text;
    int shift; // the label moves down and right by this much while pressed
};

// Fraction of pixel (x, y) inside the rounded rectangle [left, right) x [top, bottom)
// with corner radius `radius`, from 4 x 4 samples.
double Coverage(int x, int y, double left, double top, double right, double bottom, double radius) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const double px = x + (sx + 0.5) / 4.0;
            const double py = y + (sy + 0.5) / 4.0;
            const double cx = std::fmin(std::fmax(px, left + radius), right - radius);
            const double cy = std::fmin(std::fmax(py, top + radius), bottom - radius);
            if (px >= left && px < right && py >= top && py < bottom &&
                std::hypot(px - cx, py - cy) <= radius) {
                ++inside;
            }
        }
    }
    return inside / 16.0;
}

// Straight colour and alpha into the premultiplied pixel.
void Put(uint8_t* pixel, Colour c, double alpha) {
    pixel[0] = static_cast<uint8_t>(std::lround(c.b * alpha));
    pixel[1] = static_cast<uint8_t>(std::lround(c.g * alpha));
    pixel[2] = static_cast<uint8_t>(std::lround(c.r * alpha));
    pixel[3] = static_cast<uint8_t>(std::lround(255.0 * alpha));
}

void DrawFrame(Bitmap& strip, int frame, const FrameLook& look) {
    const int top = frame * kFrameHeight;
    if (look.pill) {
        for (int y = 0; y < kFrameHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const double outer = Coverage(x, y, 1, 3, kWidth - 1, kFrameHeight - 3, 12);
                const double inner = Coverage(x, y, 2, 4, kWidth - 2, kFrameHeight - 4, 11);
                if (outer <= 0) {
                    continue;
                }
                // The border is what the outer shape covers beyond the inner one.
                const double border = (outer - inner) / outer;
                const Colour c{look.border.r * border + look.fill.r * (1 - border),
                               look.border.g * border + look.fill.g * (1 - border),
                               look.border.b * border + look.fill.b * (1 - border)};
                Put(strip.Pixel(x, top + y), c, outer);
            }
        }
    }
    // The label is drawn into a mask first, then put over the frame in the text colour.
    Bitmap mask(kWidth, kFrameHeight);
    DeviceContext dc;
    dc.target = &mask;
    dc.clip = {0, 0, kWidth, kFrameHeight};
    const int x = (kWidth - veltrane::platform::TextWidth(kLabel)) / 2 + look.shift;
    const int y = (kFrameHeight - veltrane::platform::kLineHeight) / 2 + look.shift;
    veltrane::platform::DrawTextLine(dc, x, y, kLabel, 0x00FFFFFF);
    for (int u = 0; u < kLinkLength * veltrane::platform::kCharWidth - 1; ++u) {
        mask.Pixel(x + u, y + 10)[3] = 255;
    }
    for (int my = 0; my < kFrameHeight; ++my) {
        for (int mx = 0; mx < kWidth; ++mx) {
            if (mask.Pixel(mx, my)[3] != 0) {
                Put(strip.Pixel(mx, top + my), look.text, 1.0);
            }
        }
    }
}

void PutWord(std::vector<uint8_t>& out, uint32_t word, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
}

// A .bmp file: file header, a 40-byte info header (32 bits, uncompressed), rows bottom-up.
std::vector<uint8_t> BmpFile(Bitmap& strip) {
    const uint32_t pixelBytes = static_cast<uint32_t>(strip.pixels.size());
    std::vector<uint8_t> out{'B', 'M'};
    PutWord(out, 14 + 40 + pixelBytes, 4);
    PutWord(out, 0, 4);
    PutWord(out, 14 + 40, 4);
    PutWord(out, 40, 4);
    PutWord(out, static_cast<uint32_t>(strip.width), 4);
    PutWord(out, static_cast<uint32_t>(strip.height), 4);
    PutWord(out, 1, 2);
    PutWord(out, 32, 2);
    PutWord(out, 0, 4); // BI_RGB
    PutWord(out, pixelBytes, 4);
    PutWord(out, 2835, 4); // 72 dots per inch
    PutWord(out, 2835, 4);
    PutWord(out, 0, 4);
    PutWord(out, 0, 4);
    for (int y = strip.height - 1; y >= 0; --y) {
        const uint8_t* row = strip.Pixel(0, y);
        out.insert(out.end(), row, row + strip.width * 4);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-link-strip OUTPUT.bmp\n");
        return 2;
    }
    Bitmap strip(kWidth, kFrameHeight * kFrames);
    DrawFrame(strip, 0, {true, {196, 220, 248}, {70, 120, 195}, {0, 45, 125}, 1});
    DrawFrame(strip, 1, {true, {226, 238, 252}, {120, 165, 225}, {0, 62, 155}, 0});
    DrawFrame(strip, 2, {false, {0, 0, 0}, {0, 0, 0}, {0, 84, 185}, 0});
    const std::vector<uint8_t> file = BmpFile(strip);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    return out.flush() ? 0 : 1;
}
