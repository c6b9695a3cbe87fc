// The smoke host's frame files: a one-line text header, "veltrane-frames W H N", then N
// frames of W x H pixels, bytes B, G, R, A, rows top to bottom without padding. Raw, so
// that a build without a PNG library writes them and any build compares them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veltrane::smoke {

struct FrameFile {
    int width = 0;
    int height = 0;
    int count = 0;
    std::vector<uint8_t> bgra; // count frames one after another

    size_t FrameBytes() const { return static_cast<size_t>(width) * height * 4; }
};

bool WriteFrameFile(const std::string& path, const FrameFile& file);
// False for a missing file, a malformed header or fewer pixel bytes than it announces.
bool ReadFrameFile(const std::string& path, FrameFile* file);

} // namespace veltrane::smoke
