/*
 * Writes and reads frame files: the header line, then every frame's raw bytes. Reading checks the
 * header's magic word and limits before sizing the buffer from it, then accepts only a body of
 * exactly that size.
 */
#include "FrameFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace veltrane::smoke {
namespace {

constexpr const char* kMagic = "veltrane-frames";
// Far above anything the smoke host writes; refuses headers that would ask for gigabytes.
constexpr int kMaxSide = 4096;
constexpr int kMaxCount = 256;

} // namespace

// Writes whatever `file` holds, unchecked; false when the file could not be opened or written.
bool WriteFrameFile(const std::string& path, const FrameFile& file) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << kMagic << ' ' << file.width << ' ' << file.height << ' ' << file.count << '\n';
    out.write(reinterpret_cast<const char*>(file.bgra.data()),
              static_cast<std::streamsize>(file.bgra.size()));
    return bool(out.flush());
}

bool ReadFrameFile(const std::string& path, FrameFile* file) {
    std::ifstream in(path, std::ios::binary);
    std::string header;
    if (!std::getline(in, header)) {
        return false;
    }
    std::istringstream fields(header);
    std::string magic;
    // The side and count limits are checked before the resize below, so a damaged header cannot
    // request an unbounded buffer.
    if (!(fields >> magic >> file->width >> file->height >> file->count) || magic != kMagic ||
        file->width < 1 || file->width > kMaxSide || file->height < 1 || file->height > kMaxSide ||
        file->count < 1 || file->count > kMaxCount) {
        return false;
    }
    file->bgra.resize(file->FrameBytes() * file->count);
    in.read(reinterpret_cast<char*>(file->bgra.data()),
            static_cast<std::streamsize>(file->bgra.size()));
    // The body must be exactly the announced size: a short read fails, and so does any byte left
    // after it.
    return in.gcount() == static_cast<std::streamsize>(file->bgra.size()) &&
           in.peek() == std::char_traits<char>::eof();
}

} // namespace veltrane::smoke
