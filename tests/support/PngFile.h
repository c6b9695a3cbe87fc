// Reading and writing 8-bit BGRA pictures as PNG files, for golden-image tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veltrane::test {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra; // rows top to bottom, 4 * width bytes each, no padding
};

bool WritePng(const std::string& path, const Picture& picture);
bool ReadPng(const std::string& path, Picture* picture);

} // namespace veltrane::test
