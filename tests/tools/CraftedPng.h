// PNG files built byte by byte, for tests of what the host makes of a header that declares
// more than the file holds, or that is damaged in one chosen way.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

namespace veltrane::host::test {

inline std::string BigEndian(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// A chunk: the data's length, the type, the data, and the CRC of type and data.
inline std::string Chunk(const std::string& type, const std::string& data) {
    const std::string typed = type + data;
    const auto crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(typed.data()),
                           static_cast<uInt>(typed.size()));
    return BigEndian(static_cast<uint32_t>(data.size())) + typed +
           BigEndian(static_cast<uint32_t>(crc));
}

inline std::string Deflated(const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

inline const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

// The 13 bytes of a header chunk's data.
inline std::string HeaderData(uint32_t width, uint32_t height, int bitDepth, int colourType,
                              int interlace = 0) {
    return BigEndian(width) + BigEndian(height) +
           std::string{static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0,
                       static_cast<char>(interlace)};
}

// A whole file: signature, header chunk, one data chunk holding `rows` (filter bytes and
// samples, as decoded) deflated, and the end chunk.
inline std::string CraftedPng(const std::string& headerData, const std::string& rows) {
    return kPngSignature + Chunk("IHDR", headerData) + Chunk("IDAT", Deflated(rows)) +
           Chunk("IEND", "");
}

} // namespace veltrane::host::test
