#include "PngIo.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "HostError.h"

namespace veltrane::host {
namespace {

std::string Reason(const png_image& image) {
    return image.message[0] != '\0' ? std::string(image.message) : std::string("not a PNG");
}

// A fresh file beside `path`, created exclusively (so two writers never share one) with the
// ordinary permissions the user's umask allows.
std::pair<std::string, FILE*> CreateTempBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path target(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Hidden, and named after the file it becomes.
        std::string name(1, '.');
        name += target.filename().string();
        name += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        const std::string temp = (target.parent_path() / name).string();
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            FILE* file = fdopen(fd, "wb");
            if (file == nullptr) {
                close(fd);
                unlink(temp.c_str());
                break;
            }
            return {temp, file};
        }
        if (errno != EEXIST) {
            break;
        }
    }
    throw HostError("cannot write " + path + ": " + std::strerror(errno));
}

} // namespace

BgraImage ReadPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        // A file that cannot be opened reports the system's reason in the message too.
        const std::string why = Reason(image);
        png_image_free(&image);
        throw HostError("cannot read image " + path + ": " + why);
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
    if (png_image_finish_read(&image, nullptr, result.pixels.data(), result.rowBytes(), nullptr) ==
        0) {
        const std::string why = Reason(image);
        png_image_free(&image);
        throw HostError("cannot read image " + path + ": " + why);
    }
    return result;
}

void WritePng(const std::string& path, const BgraImage& image) {
    auto [temp, file] = CreateTempBeside(path);
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    // libpng swaps to the file's RGBA order itself.
    png.format = PNG_FORMAT_BGRA;
    const bool written = png_image_write_to_stdio(&png, file, 0, image.pixels.data(),
                                                  image.rowBytes(), nullptr) != 0;
    const std::string why = written ? std::string() : Reason(png);
    png_image_free(&png);
    const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        unlink(temp.c_str());
        throw HostError("cannot write " + path + ": " +
                        (!written ? why : std::string(std::strerror(flushError))));
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        unlink(temp.c_str());
        throw HostError("cannot write " + path + ": " + std::strerror(renameError));
    }
}

} // namespace veltrane::host
