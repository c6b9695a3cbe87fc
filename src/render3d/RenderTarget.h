// The destination of the quad renderer: a view of the frame being rendered.
#pragma once

#include <cstdint>

#include "imaging/ImageBuffer.h"
#include "imaging/ImageOps.h"

namespace veltrane {

// A plain record the renderer creates on its first SetTarget and re-points at every
// later frame. `image` is always a view: it never owns the pixels it shows. width and
// height are the view's when it has pixel data, 0 otherwise, and every drawing operation
// does nothing at a zero size.
struct RenderTarget {
    ImageBuffer image; // 4-byte pixels, bytes blue, green, red, alpha
    int32_t width = 0;
    int32_t height = 0;
    double aspect = 1.0; // view-space x runs over [-aspect, aspect] across the frame
    ImageOps ops;        // stateless; the warp goes through it

    // colour is 0x00BBGGRR (byte 0 red). Black zeroes whole rows, alpha included, whatever
    // clearAlpha says; any other colour writes blue, green and red and keeps alpha unless
    // clearAlpha clears it.
    void Fill(uint32_t colour, bool clearAlpha);

    // Copies `image` (a view) into the top-left corner; target pixels it does not cover
    // take the colour (0x00BBGGRR) with alpha 0. An image without pixels changes nothing.
    void DrawImage(ImageBuffer image, uint32_t colour);

    // Warps the whole of `source` onto the quadrilateral quad (pixel x, y of the corners
    // that receive the source's top-left, top-right, bottom-right and bottom-left pixel).
    void WarpImage(const double quad[4][2], const ImageBuffer* source, int32_t warpMode);
    // The same, with every texel of `source` read through `map` (ImageOps::Warp).
    void WarpImage(const double quad[4][2], const ImageBuffer* source, int32_t warpMode,
                   const ipp::ColourMap& map);
};

} // namespace veltrane
