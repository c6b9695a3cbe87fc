#include "PngIo.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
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
        png_error(png, WriteFailureReason(errno));
    }
}

void FlushData(png_structp png) {
    if (std::fflush(static_cast<FILE*>(png_get_io_ptr(png))) != 0) {
        png_error(png, WriteFailureReason(errno));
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

struct CloseFile {
    void operator()(FILE* file) const { std::fclose(file); }
};
using OpenedFile = std::unique_ptr<FILE, CloseFile>;

// Opened here rather than by libpng, so that a file that cannot be opened, a file that is no
// PNG at all and a damaged PNG each get their own message.
OpenedFile OpenPng(const std::string& path) {
    OpenedFile file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        throw HostError("cannot read image " + path + ": " + std::strerror(errno));
    }
    return file;
}

uint32_t BigEndian32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// Samples per pixel of a colour type; 0 for a type PNG does not have.
int Channels(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 0;
    }
}

bool DepthFitsColourType(int bitDepth, int colourType) {
    switch (bitDepth) {
    case 1:
    case 2:
    case 4:
        return colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_PALETTE;
    case 8:
        return true;
    case 16:
        return colourType != PNG_COLOR_TYPE_PALETTE;
    default:
        return false;
    }
}

// The picture's data can take more than 2^64 bytes only on paper (sides near 2^31, 64 bits a
// pixel); such a count stays at the largest number, which no file can hold.
uint64_t SaturatingProduct(uint64_t a, uint64_t b) {
    return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

uint64_t SaturatingSum(uint64_t a, uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// The size of the file behind `file`. A device or pipe has none: it is taken as large enough
// for any picture, leaving the judgement to the decoder.
uint64_t FileBytes(FILE* file) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        return UINT64_MAX;
    }
    return static_cast<uint64_t>(status.st_size);
}

// Reads the signature and the header chunk, which a PNG starts with: 8 bytes of signature,
// then the chunk's length (13), its type, its 13 bytes of data and their CRC.
PngHeader ReadHeader(FILE* file, const std::string& path) {
    uint8_t bytes[8 + 4 + 4 + 13 + 4] = {};
    const size_t got = std::fread(bytes, 1, sizeof bytes, file);
    if (got < 8 || png_sig_cmp(bytes, 0, 8) != 0) {
        throw HostError("not a PNG file: " + path);
    }
    const auto damaged = [&path](const std::string& why) {
        return HostError("damaged PNG file: " + path + " (" + why + ")");
    };
    if (got < sizeof bytes) {
        throw damaged("it ends inside its header");
    }
    const uint8_t* data = bytes + 16;
    if (BigEndian32(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        throw damaged("no IHDR chunk after the signature");
    }
    // The CRC covers the chunk's type and data.
    if (crc32(crc32(0, nullptr, 0), bytes + 12, 4 + 13) != BigEndian32(data + 13)) {
        throw damaged("the IHDR chunk's CRC is wrong");
    }
    const uint32_t width = BigEndian32(data);
    const uint32_t height = BigEndian32(data + 4);
    if (width == 0 || height == 0 || width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX) {
        throw damaged("IHDR declares a size of " + std::to_string(width) + "x" +
                      std::to_string(height));
    }
    PngHeader header;
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    header.bitDepth = data[8];
    header.colourType = data[9];
    header.interlaced = data[12] == PNG_INTERLACE_ADAM7;
    if (Channels(header.colourType) == 0 ||
        !DepthFitsColourType(header.bitDepth, header.colourType)) {
        throw damaged("IHDR declares bit depth " + std::to_string(header.bitDepth) +
                      " with colour type " + std::to_string(header.colourType));
    }
    if (data[10] != PNG_COMPRESSION_TYPE_BASE || data[11] != PNG_FILTER_TYPE_BASE ||
        data[12] > PNG_INTERLACE_ADAM7) {
        throw damaged("IHDR declares an unknown compression, filter or interlace method");
    }
    header.fileBytes = FileBytes(file);
    return header;
}

} // namespace

PngHeader ReadPngHeader(const std::string& path) {
    const PngHeader header = ReadHeader(OpenPng(path).get(), path);
    if (header.width > kMaxImageSide || header.height > kMaxImageSide) {
        throw HostError("image " + path + " is " + header.SizeText() +
                        "; the largest side read is " + std::to_string(kMaxImageSide));
    }
    return header;
}

uint64_t LeastImageDataBytes(const PngHeader& header) {
    const uint64_t width = static_cast<uint64_t>(header.width);
    const uint64_t height = static_cast<uint64_t>(header.height);
    const uint64_t bitsPerPixel =
        static_cast<uint64_t>(header.bitDepth) * static_cast<uint64_t>(Channels(header.colourType));
    if (header.interlaced) {
        // The seven passes' rows each take a filter byte and round up to whole bytes, so the
        // pixels' bits alone, rounded up to bytes, are fewer. Their count can pass 2^64:
        // whole bytes per row times the height, then the rows' odd bits together.
        const uint64_t rowBits = width * bitsPerPixel;
        return SaturatingSum(SaturatingProduct(rowBits / 8, height),
                             (rowBits % 8 * height + 7) / 8);
    }
    const uint64_t rowBytes = 1 + (width * bitsPerPixel + 7) / 8; // the filter byte first
    return SaturatingProduct(rowBytes, height);
}

bool CanHoldPicture(const PngHeader& header) {
    const uint64_t least = LeastImageDataBytes(header);
    // fileBytes * kMaxDeflateRatio >= least, without overflowing the product.
    return header.fileBytes >= least / kMaxDeflateRatio + (least % kMaxDeflateRatio != 0 ? 1 : 0);
}

BgraImage DecodePng(const std::string& path, const PngHeader& header) {
    if (!CanHoldPicture(header)) {
        throw HostError("damaged PNG file: " + path + " (" + std::to_string(header.fileBytes) +
                        " bytes cannot hold a " + header.SizeText() + " picture)");
    }
    const OpenedFile file = OpenPng(path);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_stdio(&image, file.get()) == 0) {
        const std::string why = Reason(image);
        png_image_free(&image);
        throw HostError("damaged PNG file: " + path + " (" + why + ")");
    }
    // The pixels are sized by the header this file was judged by; libpng fills them by its own.
    if (image.width != static_cast<png_uint_32>(header.width) ||
        image.height != static_cast<png_uint_32>(header.height)) {
        png_image_free(&image);
        throw HostError("damaged PNG file: " + path + " (it changed while being read)");
    }
    image.format = PNG_FORMAT_BGRA;
    // A 16-bit file that says nothing of its colour space is sRGB, as every viewer shows it;
    // libpng would otherwise read it as linear light and brighten it.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    BgraImage result(header.width, header.height);
    // A negative step tells libpng that the buffer holds the bottom row first.
    if (png_image_finish_read(&image, nullptr, result.pixels.data(), -result.rowBytes(), nullptr) ==
        0) {
        const std::string why = Reason(image);
        png_image_free(&image);
        throw HostError("damaged PNG file: " + path + " (" + why + ")");
    }
    return result;
}

BgraImage ReadPng(const std::string& path) {
    return DecodePng(path, ReadPngHeader(path));
}

std::unique_ptr<ReplacementFile> WritePngPending(const std::string& path, const BgraImage& image,
                                                 PngCompression compression, OutputFiles* folders) {
    auto output = std::make_unique<ReplacementFile>(path, "output", folders);
    WriteFailure failure;
    if (!EncodePng(output->file(), image, compression, failure)) {
        throw HostError("cannot write " + path + ": " + failure.message);
    }
    output->Finish();
    return output;
}

void WritePng(const std::string& path, const BgraImage& image, PngCompression compression,
              OutputFiles* folders) {
    WritePngPending(path, image, compression, folders)->Commit();
}

} // namespace veltrane::host
