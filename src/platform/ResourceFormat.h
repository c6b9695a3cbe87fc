// The file form of our resource modules on Linux ("resources.dll" beside the plug-in):
// a list of typed, numbered resources. A dialog is kept as its parsed template; a bitmap
// as the device-independent bitmap a resource compiler stores (header and pixels, no file
// header). Reading checks every length against the data: a damaged file is refused whole.
//
// Layout, little-endian: "VLTRES1\n", a 32-bit count, then per resource its 32-bit type,
// id and size and its bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veltrane::platform {

constexpr uint32_t kResourceBitmap = 2; // the resource types' numbers on Windows
constexpr uint32_t kResourceDialog = 5;

struct ResourceEntry {
    uint32_t type = 0;
    uint32_t id = 0;
    std::vector<uint8_t> data;
};

// Positions and sizes in dialog units; styles as the resource script gives them.
struct DialogItemTemplate {
    int32_t id = 0;
    std::string className;
    std::string text;
    uint32_t style = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct DialogTemplate {
    std::string caption;
    uint32_t style = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<DialogItemTemplate> items;
};

// Pixels of a 32-bit bitmap: blue, green, red, alpha, rows top-down.
struct DibPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;
};

std::vector<uint8_t> WriteResourceFile(const std::vector<ResourceEntry>& entries);
std::optional<std::vector<ResourceEntry>> ReadResourceFile(std::span<const uint8_t> bytes);

std::vector<uint8_t> SerializeDialog(const DialogTemplate& dialog);
std::optional<DialogTemplate> ParseDialog(std::span<const uint8_t> bytes);

// A BITMAPINFOHEADER and its pixels: only uncompressed 32-bit images (BI_RGB, or
// BI_BITFIELDS with the usual masks), bottom-up or top-down, up to 4096 pixels a side.
std::optional<DibPixels> DecodeDib(std::span<const uint8_t> bytes);

} // namespace veltrane::platform
