// PNG files in and out. Reading goes through libpng's simplified interface, which converts any
// PNG (grey, palette, 16-bit, with or without alpha) to 8-bit blue, green, red, alpha. Writing
// uses the full interface, which lets the host choose how hard zlib works: 8-bit RGBA with an
// sRGB chunk either way.
#pragma once

#include <string>

#include "BgraImage.h"

namespace veltrane::host {

// Throws HostError naming the file when it cannot be opened, is not a PNG ("not a PNG
// file: ..."), is a damaged PNG ("damaged PNG file: ..."), or passes kMaxImageSide.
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
// directly (ReplacementFile.h). Throws HostError with the system's reason.
void WritePng(const std::string& path, const BgraImage& image,
              PngCompression compression = PngCompression::Fast);

// The largest width or height the host reads or renders.
constexpr int kMaxImageSide = 16384;

} // namespace veltrane::host
