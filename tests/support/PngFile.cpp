/*
 * Reads and writes Picture values as PNG files, with one implementation per platform. Windows uses
 * the support's own codec with file streams; other platforms use libpng's simplified image API.
 * Both keep the BGRA byte order that Picture uses.
 */
#include "support/PngFile.h"

#ifdef _WIN32
#include <fstream>
#include <iterator>

#include "support/PngCodec.h"
#else
#include <png.h>

#include <cstring>
#endif

namespace veltrane::test {

#ifdef _WIN32

// No libpng for Windows builds: the support's own codec over zlib.
bool WritePng(const std::string& path, const Picture& picture) {
    std::vector<uint8_t> bytes;
    if (!EncodePng(picture, &bytes)) {
        return false;
    }
    // trunc replaces an older file of any length; the result is the stream's state after the
    // flush, so a failed open or write gives false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out.flush());
}

bool ReadPng(const std::string& path, Picture* picture) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives no bytes, which DecodePng refuses.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return DecodePng(bytes, picture);
}

#else

bool WritePng(const std::string& path, const Picture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    // PNG_FORMAT_BGRA matches Picture's byte order, and the zero row stride means the rows follow
    // each other without padding.
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, path.c_str(), 0, picture.bgra.data(), 0, nullptr) != 0;
}

bool ReadPng(const std::string& path, Picture* picture) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    // This reads only the header; the format set afterwards asks libpng to convert whatever the
    // file holds to BGRA.
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    image.format = PNG_FORMAT_BGRA;
    picture->width = static_cast<int>(image.width);
    picture->height = static_cast<int>(image.height);
    // PNG_IMAGE_SIZE sizes the buffer for that format. The width and height are already set at
    // this point, so a read that fails leaves them changed.
    picture->bgra.assign(PNG_IMAGE_SIZE(image), 0);
    if (png_image_finish_read(&image, nullptr, picture->bgra.data(), 0, nullptr) == 0) {
        // On failure the image is freed here.
        png_image_free(&image);
        return false;
    }
    return true;
}

#endif

} // namespace veltrane::test
