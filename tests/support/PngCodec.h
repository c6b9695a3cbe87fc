// A small PNG codec of our own over zlib, for builds without libpng (the Windows test
// programs). It writes 8-bit RGBA and reads what such writers produce: 8-bit greyscale,
// RGB or RGBA, not interlaced, every row filter. Anything else is refused, not guessed.
#pragma once

#include <cstdint>
#include <vector>

#include "support/PngFile.h"

namespace veltrane::test {

bool EncodePng(const Picture& picture, std::vector<uint8_t>* bytes);
bool DecodePng(const std::vector<uint8_t>& bytes, Picture* picture);

} // namespace veltrane::test
