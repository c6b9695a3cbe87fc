// Reads the resource script of our resource module: the statements resources.rc uses,
// nothing more. Lines starting with '#' are left to windres's preprocessor and skipped.
#pragma once

#include <string>
#include <vector>

#include "platform/ResourceFormat.h"

namespace veltrane::rescomp {

// The script's resources, bitmaps read from files beside the script. Throws
// std::runtime_error naming the line of anything it cannot read.
std::vector<platform::ResourceEntry> CompileScript(const std::string& scriptPath);

// The device-independent bitmap inside a .bmp file's bytes (the file header dropped), as
// a resource compiler stores it. Throws std::runtime_error for anything but a 32-bit
// uncompressed bitmap.
std::vector<uint8_t> DibFromBmpFile(const std::vector<uint8_t>& file);

} // namespace veltrane::rescomp
