// PNG files in and out. Reading judges the header chunk first, read by hand, then decodes
// through libpng's simplified interface, which converts any PNG (grey, palette, 16-bit, with or
// without alpha) to 8-bit blue, green, red, alpha. Writing uses the full interface, which lets the
// host choose how hard zlib works: 8-bit RGBA with an sRGB chunk either way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "BgraImage.h"
#include "ReplacementFile.h"

namespace veltrane::host {

// What a PNG file declares in its header chunk (IHDR), and the file's size: enough to judge
// a picture, and whether the file can hold it, before any pixel memory is taken.
struct PngHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 0;   // bits per sample: 1, 2, 4, 8 or 16, as the colour type allows
    int colourType = 0; // 0 grey, 2 colour, 3 palette, 4 grey and alpha, 6 colour and alpha
    bool interlaced = false;
    uint64_t fileBytes = 0; // the whole file, every chunk included; the largest number for
                            // a device or pipe, whose size is unknown

    // "WIDTHxHEIGHT", as messages give a size.
    std::string SizeText() const { return std::to_string(width) + "x" + std::to_string(height); }
    bool operator==(const PngHeader&) const = default;
};

// Reads the signature and the header chunk that must follow it, and nothing more. Throws
// HostError naming the file when it cannot be opened, is not a PNG ("not a PNG file: ..."),
// has a damaged header ("damaged PNG file: ..."), or passes kMaxImageSide.
PngHeader ReadPngHeader(const std::string& path);

// The fewest bytes of decompressed image data (the rows' filter bytes included) that a valid
// file declaring `header` holds; for an interlaced picture a lower bound.
uint64_t LeastImageDataBytes(const PngHeader& header);

// Deflate spends at least 2 bits on 258 bytes (a 1-bit code for the longest match and a 1-bit
// code for its distance), so no valid PNG's image data decompresses to more than 1032 times
// the bytes of the file that holds it.
constexpr uint64_t kMaxDeflateRatio = 258 * 8 / 2;

// Whether a file of header.fileBytes can hold the image data its header declares.
bool CanHoldPicture(const PngHeader& header);

// Decodes the picture whose header ReadPngHeader read from `path`. Refuses, before taking
// any pixel memory, a file that cannot hold its picture, or one whose size is no longer the
// header's ("damaged PNG file: ..."), so that the memory taken is for the size judged.
BgraImage DecodePng(const std::string& path, const PngHeader& header);

// ReadPngHeader, then DecodePng: throws as they do.
BgraImage ReadPng(const std::string& path);

// How hard the writer compresses. Writing dominates a render's wall time at the default
// effort: a 1080p frame takes about 140 ms to deflate with libpng's defaults and about 30 ms
// with the fastest level and no row filter, for files about 2.5 times as large.
enum class PngCompression {
    Fast,    // zlib level 1, no row filter: the default for rendered frames
    Smallest // zlib level 9, every row filter tried: about a third smaller than libpng's default
};

// Writes to a new file in the same directory and renames it over `path` once complete, so
// `path` is either the whole picture or untouched; a device or pipe is written into
// directly (ReplacementFile.h, which also says what `folders` is for). Throws HostError with
// the system's reason.
void WritePng(const std::string& path, const BgraImage& image,
              PngCompression compression = PngCompression::Fast, OutputFiles* folders = nullptr);

// WritePng without the rename: the picture is whole on disk under its temporary name (and
// synced where it replaces a file), the file closed; its Commit puts it at `path`, and
// dropping it removes the temporary file. For writers that put several files in place in an
// order of their own (OrderedPlacement.h). Throws HostError with the system's reason.
std::unique_ptr<ReplacementFile> WritePngPending(const std::string& path, const BgraImage& image,
                                                 PngCompression compression,
                                                 OutputFiles* folders = nullptr);

// The largest width or height the host reads or renders.
constexpr int kMaxImageSide = 16384;

} // namespace veltrane::host
