// Pixel operations on ImageBuffer records: copies, border replication, setting one
// channel, a weighted blend, 4:2:2 / RGB / BGRA conversions, a byte reversal and the
// perspective warp through which every textured face reaches its destination.
//
// Every operation answers true when the work was done and false when it was refused
// or a kernel reported an error; a null record answers false. Where an operation takes
// a source and a destination it works on the overlap of their sizes (the smaller width
// and the smaller height, both anchored at the top-left). Unless an operation says
// otherwise pixels are 4 bytes and bytesPerPixel is not looked at. Rows are addressed
// as data + y * rowBytes.
#pragma once

#include "imaging/ImageBuffer.h"

namespace veltrane {

namespace ipp {
struct BloomRowParams;
struct ColourMap;
struct ToneRowTable;
} // namespace ipp

// A one-dimensional filter kernel (kernels/Filter.h): `count` taps, the output aligned with
// tap `anchor`, sums divided by `divisor` and rounded half up.
struct FilterKernel {
    const int* taps;
    int count;
    int anchor;
    int divisor;
};

class ImageOps {
public:
    // Copies the overlap from src to dst. src's format must be 0 or 1.
    bool Copy(const ImageBuffer* src, ImageBuffer* dst);

    // Copies a width x height rectangle from (srcX, srcY) of src to (dstX, dstY) of dst,
    // shrunk to what both images hold. src's format must be 0 or 1; an empty rectangle
    // (after shrinking) answers false. Origins must not be negative.
    bool CopyRect(const ImageBuffer* src, int srcX, int srcY, int width, int height,
                  ImageBuffer* dst, int dstX, int dstY);

    // Copies the interior of src (inset by borderX columns and borderY rows on every
    // side) into dst at (borderX, borderY) and fills the rest of dst by replicating the
    // interior's nearest edge pixel. Both images 4 bytes per pixel or both 1; src format 3
    // is refused. src and dst may be the same image: the interior then stays in place and
    // only the outer band is rewritten.
    bool ReplicateBorder(const ImageBuffer* src, ImageBuffer* dst, int borderX, int borderY);

    // Byte `channel` (0 blue, 1 green, 2 red, 3 alpha) of every pixel := value. The image
    // must have 4 bytes per pixel, and channel must be 0..3.
    bool SetChannel(ImageBuffer* image, int channel, unsigned char value);

    // out := (a * wa + b * wb) >> 8 per byte, with wa, wb = weight * 255 truncated and
    // limited to 0..255, results limited to 255. Works on the overlap of all three
    // images; out may be a or b. True, unless a record or its pixels are missing.
    bool Blend(const ImageBuffer* a, const ImageBuffer* b, ImageBuffer* out, float weightA,
               float weightB);

    // 4:2:2 video (Y0 Cb Y1 Cr per pixel pair) to 3-byte R, G, B over the overlap.
    bool Yuv422ToRgb(const ImageBuffer* src, ImageBuffer* dst);
    // 3-byte R, G, B to 4:2:2 video over the overlap.
    bool RgbToYuv422(const ImageBuffer* src, ImageBuffer* dst);

    // 3-byte (R, G, B) source pixels to 4-byte (B, G, R, alpha) over the overlap. True.
    bool RgbToBgra(const ImageBuffer* src, ImageBuffer* dst, unsigned char alpha);
    // 4-byte (B, G, R, A) source pixels to 3-byte (R, G, B) over the overlap. True.
    bool BgraToRgb(const ImageBuffer* src, ImageBuffer* dst);

    // Destination bytes 0..3 := source bytes 3..0 for every pixel of the overlap. False
    // when either data is null.
    static bool ReverseBytes(const ImageBuffer* src, ImageBuffer* dst);
    // ReverseBytes, refused unless src's format is 0.
    bool SwapByteOrder(const ImageBuffer* src, ImageBuffer* dst);

    // Every pixel of `image` outside its width x height region at (x, y) := the nearest
    // pixel on the region's edge; the region itself keeps its pixels. 4-byte pixels; the
    // region must lie within the image.
    bool ReplicateAround(ImageBuffer* image, int x, int y, int width, int height);

    // The width x height region at (dstX, dstY) of dst := the same-sized region at (srcX,
    // srcY) of src filtered down its columns (FilterColumn) or along its rows (FilterRow):
    // blue, green and red filtered, alpha left as dst had it (kernels/Filter.h). src must
    // hold the kernel's reach around its region: `anchor` rows above (columns to the left)
    // and count - 1 - anchor below (to the right). False, with nothing written, when a
    // region or that reach leaves its image or the kernel refuses.
    bool FilterColumn(const ImageBuffer* src, int srcX, int srcY, ImageBuffer* dst, int dstX,
                      int dstY, int width, int height, const FilterKernel& kernel);
    bool FilterRow(const ImageBuffer* src, int srcX, int srcY, ImageBuffer* dst, int dstX, int dstY,
                   int width, int height, const FilterKernel& kernel);
    // FilterColumn reading only rows firstRow .. firstRow + rows - 1 of src: every row the
    // kernel reaches outside them (the region's own rows included) reads the nearest of them,
    // as if they had been replicated outwards. srcY may lie outside the image; the region's
    // columns and those rows must lie within it.
    bool FilterColumnReplicate(const ImageBuffer* src, int srcX, int srcY, int firstRow, int rows,
                               ImageBuffer* dst, int dstX, int dstY, int width, int height,
                               const FilterKernel& kernel);

    // The glow's bloom (kernels/BloomRow.h) over `rows` rows of `width` pixels: image rows
    // y.. brightened towards blur rows blurY... False when the rows leave either image.
    bool BloomRows(ImageBuffer* image, int y, const ImageBuffer* blur, int blurY, int rows,
                   int width, const ipp::BloomRowParams& params);
    // The glow's tone (kernels/ToneRow.h) over rows y.. y + rows - 1 of `image`, each of its
    // width; rows are rowPixels * 4 bytes apart, as the tone pass steps them.
    bool ToneRows(ImageBuffer* image, int y, int rows, const ipp::ToneRowTable& table);

    // Scales the whole of src onto the whole of dst (4-byte pixels; kernels/Resize.h for
    // the interpolation codes). False when the kernel refuses.
    bool Resize(const ImageBuffer* src, ImageBuffer* dst, int interpolation);

    // Blue, green and red of every pixel of the overlap := map.table[byte]; alpha copied
    // (the renderer's brightness step, see kernels/ColourMap.h). src may be dst. False when
    // a record or its pixels are missing or a row step is shorter than the overlap's row.
    bool MapColour(const ImageBuffer* src, ImageBuffer* dst, const ipp::ColourMap& map);

    // Warps the whole source onto the quadrilateral `quad` of dst: quad lists, in
    // destination pixel coordinates (x, y), where the source's top-left, top-right,
    // bottom-right and bottom-left corners land. Only destination pixels inside the
    // quadrilateral (clipped to dst) are written. A source whose format is not 0 is not
    // drawn and answers true. warpMode is the warp's interpolation word.
    bool Warp(const ImageBuffer* src, ImageBuffer* dst, const double quad[4][2], int warpMode);
    // The same warp of src as `map` would have mapped it (MapColour), without mapping it:
    // each texel the sampling reads goes through the map, so a quadrilateral much smaller
    // than its source costs only its own pixels.
    bool Warp(const ImageBuffer* src, ImageBuffer* dst, const double quad[4][2], int warpMode,
              const ipp::ColourMap& map);
};

} // namespace veltrane
