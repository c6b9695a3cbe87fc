#include "PngIo.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "HostError.h"
#include "ReplacementFile.h"

namespace veltrane::host {
namespace {

std::string Reason(const png_image& image) {
    return image.message[0] != '\0' ? std::string(image.message) : std::string("not a PNG");
}

// libpng reports an error by jumping out of the call that met it; the handler keeps the
// message for the HostError that follows.
struct WriteFailure {
    char message[200] = "";
};

[[noreturn]] void OnWriteError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<WriteFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void OnWriteWarning(png_structp, png_const_charp) {
}

// libpng's own writer says only "Write Error" when the file refuses bytes; ours keeps the
// system's reason (a full disk, a reader gone).
void WriteData(png_structp png, png_bytep data, size_t length) {
    if (std::fwrite(data, 1, length, static_cast<FILE*>(png_get_io_ptr(png))) != length) {
        png_error(png, std::strerror(errno));
    }
}

void FlushData(png_structp png) {
    if (std::fflush(static_cast<FILE*>(png_get_io_ptr(png))) != 0) {
        png_error(png, std::strerror(errno));
    }
}

void SetCompression(png_structp png, PngCompression compression) {
    if (compression == PngCompression::Smallest) {
        png_set_compression_level(png, 9);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    } else {
        // Rendered frames are mostly smooth photographs: a row filter buys little for its
        // cost at this level, and deflating the raw rows is the fastest path zlib has.
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
}

// Encodes `image` as 8-bit RGBA with an sRGB chunk. Nothing in this frame needs destroying
// when libpng jumps back to the setjmp, so the jump skips no destructor.
bool EncodePng(FILE* file, const BgraImage& image, PngCompression compression,
               WriteFailure& failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnWriteError, OnWriteWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, file, WriteData, FlushData);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    SetCompression(png, compression);
    png_write_info(png, info);
    png_set_bgr(png); // our rows are blue, green, red, alpha; the file's red first
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.Pixel(0, y));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

BgraImage ReadPng(const std::string& path) {
    // Opened here rather than by libpng, so that a file that cannot be opened, a file that
    // is no PNG at all and a damaged PNG each get their own message.
    struct CloseFile {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    const std::unique_ptr<FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        throw HostError("cannot read image " + path + ": " + std::strerror(errno));
    }
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        throw HostError("not a PNG file: " + path);
    }
    std::rewind(file.get());
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_stdio(&image, file.get()) == 0) {
        const std::string why = Reason(image);
        png_image_free(&image);
        throw HostError("damaged PNG file: " + path + " (" + why + ")");
    }
    if (image.width < 1 || image.height < 1 || image.width > kMaxImageSide ||
        image.height > kMaxImageSide) {
        png_image_free(&image);
        throw HostError("image " + path + " is " + std::to_string(image.width) + "x" +
                        std::to_string(image.height) + "; the largest side read is " +
                        std::to_string(kMaxImageSide));
    }
    image.format = PNG_FORMAT_BGRA;
    // A 16-bit file that says nothing of its colour space is sRGB, as every viewer shows it;
    // libpng would otherwise read it as linear light and brighten it.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    BgraImage result(static_cast<int>(image.width), static_cast<int>(image.height));
    // A negative step tells libpng that the buffer holds the bottom row first.
    if (png_image_finish_read(&image, nullptr, result.pixels.data(), -result.rowBytes(), nullptr) ==
        0) {
        const std::string why = Reason(image);
        png_image_free(&image);
        throw HostError("damaged PNG file: " + path + " (" + why + ")");
    }
    return result;
}

void WritePng(const std::string& path, const BgraImage& image, PngCompression compression) {
    ReplacementFile output(path, "output");
    WriteFailure failure;
    if (!EncodePng(output.file(), image, compression, failure)) {
        throw HostError("cannot write " + path + ": " + failure.message);
    }
    output.Commit();
}

} // namespace veltrane::host
