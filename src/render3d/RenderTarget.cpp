#include "render3d/RenderTarget.h"

#include <algorithm>
#include <cstring>

namespace veltrane {
namespace {

// A destination pixel as one little-endian word: byte 0 blue, 1 green, 2 red, 3 alpha.
constexpr uint32_t kAlphaMask = 0xFF000000u;

// 0x00BBGGRR (byte 0 red) to the stored order blue, green, red with alpha 0.
constexpr uint32_t StoredColour(uint32_t colour) {
    const uint32_t red = colour & 0xFFu;
    const uint32_t green = (colour >> 8) & 0xFFu;
    const uint32_t blue = (colour >> 16) & 0xFFu;
    return blue | (green << 8) | (red << 16);
}

inline uint32_t LoadPixel(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StorePixel(unsigned char* p, uint32_t v) {
    std::memcpy(p, &v, sizeof v);
}

void FillPixels(unsigned char* row, int32_t count, uint32_t pixel) {
    for (int32_t x = 0; x < count; ++x) {
        StorePixel(row + 4 * static_cast<size_t>(x), pixel);
    }
}

} // namespace

void RenderTarget::Fill(uint32_t colour, bool clearAlpha) {
    if (width < 1 || height < 1) {
        return;
    }
    const uint32_t stored = StoredColour(colour);
    if (stored == 0) {
        // Black clears the whole pixel: transparent black is what the renders ask for.
        const size_t rowLength = static_cast<size_t>(image.width) * 4;
        for (int32_t y = 0; y < height; ++y) {
            std::memset(image.Row(y), 0, rowLength);
        }
        return;
    }
    for (int32_t y = 0; y < height; ++y) {
        unsigned char* row = image.Row(y);
        for (int32_t x = 0; x < width; ++x) {
            unsigned char* p = row + 4 * static_cast<size_t>(x);
            StorePixel(p, (LoadPixel(p) & kAlphaMask) | stored);
        }
    }
    if (clearAlpha) {
        ops.SetChannel(&image, 3, 0);
    }
}

void RenderTarget::DrawImage(ImageBuffer source, uint32_t colour) {
    // The record arrived by value; make sure its release can never free the caller's
    // pixels, even if someone handed us an owning buffer.
    source.owned = false;
    if (width < 1 || height < 1 || source.data == nullptr) {
        return;
    }
    if (source.width >= width && source.height >= height) {
        ops.Copy(&source, &image); // copies the target-sized top-left part
        return;
    }
    const int32_t rows = std::max(0, std::min(source.height, height));
    const int32_t columns = std::max(0, std::min(source.width, width));
    const uint32_t pad = StoredColour(colour); // alpha 0
    for (int32_t y = 0; y < height; ++y) {
        unsigned char* row = image.Row(y);
        if (y < rows) {
            std::memcpy(row, source.Row(y), 4 * static_cast<size_t>(columns));
            FillPixels(row + 4 * static_cast<size_t>(columns), width - columns, pad);
        } else {
            FillPixels(row, width, pad);
        }
    }
}

void RenderTarget::WarpImage(const double quad[4][2], const ImageBuffer* source, int32_t warpMode,
                             const ipp::ColourMap& map) {
    if (source == nullptr) {
        return;
    }
    ops.Warp(source, &image, quad, warpMode, map);
}

void RenderTarget::WarpImage(const double quad[4][2], const ImageBuffer* source, int32_t warpMode) {
    if (source == nullptr) {
        return;
    }
    ops.Warp(source, &image, quad, warpMode);
}

} // namespace veltrane
