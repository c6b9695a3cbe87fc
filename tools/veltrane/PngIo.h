// PNG files in and out, through libpng's simplified interface, which converts any PNG (grey,
// palette, 16-bit, with or without alpha) to 8-bit blue, green, red, alpha on reading, and
// writes 8-bit RGBA.
#pragma once

#include <string>

#include "BgraImage.h"

namespace veltrane::host {

// Throws HostError naming the file when it cannot be read or is not a PNG, or when its
// size passes kMaxImageSide.
BgraImage ReadPng(const std::string& path);

// Writes to a new file in the same directory and renames it over `path` once complete, so
// `path` is either the whole picture or untouched. Throws HostError.
void WritePng(const std::string& path, const BgraImage& image);

// The largest width or height the host reads or renders.
constexpr int kMaxImageSide = 16384;

} // namespace veltrane::host
