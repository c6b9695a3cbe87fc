// The objects behind drawing handles, for the platform layer's own use: windows paint
// through device contexts onto bitmaps, and resources become bitmaps.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WinTypes.h"

namespace veltrane::platform {

class GdiObject {
public:
    virtual ~GdiObject() = default;
    bool stock = false; // shared by the system; deleting it does nothing
};

// Top-down rows, 4 bytes a pixel (blue, green, red, alpha), no padding.
class Bitmap : public GdiObject {
public:
    Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* Pixel(int x, int y) {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    }

    int width;
    int height;
    std::vector<uint8_t> pixels;
};

class Brush : public GdiObject {
public:
    explicit Brush(COLORREF c) : colour(c) {}
    COLORREF colour;
};

class DeviceContext {
public:
    Bitmap* target = nullptr; // where drawing lands
    POINT origin{0, 0};       // the context's (0, 0) in the target
    RECT clip{0, 0, 0, 0};    // in the target's pixels; right and bottom excluded
    bool memory = false;      // a memory context: `target` is its selected bitmap
};

// Registers a new bitmap as a drawing object and answers its handle.
HBITMAP NewBitmap(int width, int height);
// The live bitmap behind a handle, or null.
Bitmap* BitmapFromHandle(HGDIOBJ object);

// A context drawing into `target` with (0, 0) at `origin`, clipped to `clip`, for
// BeginPaint; released with DeleteDC.
HDC NewTargetDC(Bitmap* target, POINT origin, RECT clip);

// Fills a rectangle given in the context's coordinates, clipped, with an opaque colour.
void FillSolid(DeviceContext& dc, const RECT& rect, COLORREF colour);

} // namespace veltrane::platform
