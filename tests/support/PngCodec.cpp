/*
 * Encodes a BGRA picture as a PNG and decodes a restricted set of PNGs back into BGRA, using zlib
 * for deflate and CRC-32. EncodePng builds unfiltered RGBA rows, compresses them into a single
 * IDAT chunk, and frames IHDR, IDAT and IEND with AppendChunk. DecodePng walks the chunks and
 * checks each CRC, then gathers the IDAT data. It inflates that data to exactly the expected row
 * bytes and undoes the row filters with Unfilter and Paeth. Only after all of that does it convert
 * to BGRA in the caller's picture.
 */
#include "support/PngCodec.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace veltrane::test {
namespace {

// The eight bytes every PNG file begins with; decoding refuses a file that starts otherwise.
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The pictures this codec meets are small test frames; the cap keeps a corrupt header
// from asking for gigabytes.
constexpr uint32_t kMaxSide = 1 << 14;

// Big-endian, as PNG stores integers: the bytes 00 00 01 02 give 258.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void AppendU32(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out->push_back(uint8_t(value >> shift));
    }
}

void AppendChunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& data) {
    AppendU32(out, uint32_t(data.size()));
    const size_t typeAt = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, as PNG requires; it is computed on
    // the output, so type and data need not be joined first.
    const uLong crc = crc32(0, out->data() + typeAt, uInt(out->size() - typeAt));
    AppendU32(out, uint32_t(crc));
}

int Paeth(int a, int b, int c) {
    // Predicts from the neighbour nearest to a + b - c, preferring left, then up, on ties.
    // Example: a = 10, b = 20, c = 15 give p = 15 and distances 5, 5 and 0, so c wins.
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the row filters in place; `rows` holds each row's filter byte before its pixels.
bool Unfilter(std::vector<uint8_t>& rows, size_t rowBytes, int height, int channels) {
    // A row of zeros stands in for the row above the first one, and the left neighbours of the
    // first pixel count as zero, as the PNG filters define them.
    const std::vector<uint8_t> zeros(rowBytes, 0);
    for (int y = 0; y < height; ++y) {
        // Precondition: rows holds height rows of rowBytes + 1 bytes each.
        uint8_t* row = &rows[y * (rowBytes + 1)];
        const uint8_t filter = row[0];
        uint8_t* cur = row + 1;
        const uint8_t* up = y > 0 ? &rows[(y - 1) * (rowBytes + 1) + 1] : zeros.data();
        for (size_t i = 0; i < rowBytes; ++i) {
            const int left = i >= size_t(channels) ? cur[i - channels] : 0;
            const int upLeft = i >= size_t(channels) ? up[i - channels] : 0;
            int predictor = 0;
            switch (filter) {
            case 0:
                predictor = 0;
                break;
            case 1:
                predictor = left;
                break;
            case 2:
                predictor = up[i];
                break;
            case 3:
                // Integer division rounds the average down.
                predictor = (left + up[i]) / 2;
                break;
            case 4:
                predictor = Paeth(left, up[i], upLeft);
                break;
            default:
                // An unknown filter type refuses the whole picture.
                return false;
            }
            // The sum wraps modulo 256, which is how a filtered byte is undone.
            cur[i] = uint8_t(cur[i] + predictor);
        }
    }
    return true;
}

} // namespace

bool EncodePng(const Picture& picture, std::vector<uint8_t>* bytes) {
    // Refuses an empty picture, or one whose buffer does not hold exactly width * height * 4
    // bytes.
    if (picture.width < 1 || picture.height < 1 ||
        picture.bgra.size() != size_t(picture.width) * picture.height * 4) {
        return false;
    }
    const size_t rowBytes = size_t(picture.width) * 4;
    std::vector<uint8_t> rows;
    rows.reserve((rowBytes + 1) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(0); // no filter: these files are small, plain rows are fine
        const uint8_t* src = &picture.bgra[y * rowBytes];
        for (int x = 0; x < picture.width; ++x, src += 4) {
            // BGRA becomes RGBA by swapping the first and third bytes.
            rows.insert(rows.end(), {src[2], src[1], src[0], src[3]});
        }
    }
    // compressBound gives the largest size deflate can produce, so compress2 never runs out of
    // room; level 9 compresses hardest.
    std::vector<uint8_t> packed(compressBound(uLong(rows.size())));
    uLongf packedSize = uLongf(packed.size());
    if (compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), 9) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);
    std::vector<uint8_t> header;
    AppendU32(&header, uint32_t(picture.width));
    AppendU32(&header, uint32_t(picture.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no interlace
    bytes->assign(kSignature, kSignature + 8);
    AppendChunk(bytes, "IHDR", header);
    AppendChunk(bytes, "IDAT", packed);
    AppendChunk(bytes, "IEND", {});
    return true;
}

bool DecodePng(const std::vector<uint8_t>& bytes, Picture* picture) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        return false;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    int channels = 0;
    std::vector<uint8_t> packed;
    bool ended = false;
    for (size_t at = 8; !ended;) {
        // Each chunk needs at least 12 bytes for its length, type and CRC. The checks subtract
        // from the size, so a huge length cannot overflow them.
        if (bytes.size() - at < 12) {
            return false;
        }
        const uint32_t length = ReadU32(&bytes[at]);
        if (length > bytes.size() - at - 12) {
            return false;
        }
        const uint8_t* type = &bytes[at + 4];
        const uint8_t* data = type + 4;
        // A chunk whose CRC does not match refuses the file.
        if (crc32(0, type, length + 4) != ReadU32(data + length)) {
            return false;
        }
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (name == "IHDR") {
            // Only 13-byte headers with bit depth 8, standard compression and filtering, and no
            // interlace are accepted. Other colour types map to 0 channels and are refused after
            // the loop, as is a file with no IHDR.
            if (length != 13 || data[8] != 8 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
                return false;
            }
            width = ReadU32(data);
            height = ReadU32(data + 4);
            channels = data[9] == 0 ? 1 : data[9] == 2 ? 3 : data[9] == 6 ? 4 : 0;
        } else if (name == "IDAT") {
            packed.insert(packed.end(), data, data + length);
        } else if (name == "IEND") {
            ended = true;
        } else if ((type[0] & 0x20) == 0) {
            return false; // a critical chunk we do not know, such as a palette
        }
        // Bytes after IEND are never looked at.
        at += size_t(length) + 12;
    }
    if (channels == 0 || width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) {
        return false;
    }
    const size_t rowBytes = size_t(width) * channels;
    std::vector<uint8_t> rows((rowBytes + 1) * height);
    uLongf rowsSize = uLongf(rows.size());
    // The inflated stream must fill the rows exactly; a stream that is short or too long fails.
    if (uncompress(rows.data(), &rowsSize, packed.data(), uLong(packed.size())) != Z_OK ||
        rowsSize != rows.size() || !Unfilter(rows, rowBytes, int(height), channels)) {
        return false;
    }
    // The caller's picture is touched only after every check has passed.
    picture->width = int(width);
    picture->height = int(height);
    picture->bgra.resize(size_t(width) * height * 4);
    uint8_t* dst = picture->bgra.data();
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* src = &rows[y * (rowBytes + 1) + 1];
        for (uint32_t x = 0; x < width; ++x, src += channels, dst += 4) {
            // Greyscale copies its one byte into blue, green and red; RGB and RGBA swap red and
            // blue; a pixel without alpha is made opaque.
            const bool grey = channels == 1;
            dst[0] = grey ? src[0] : src[2];
            dst[1] = grey ? src[0] : src[1];
            dst[2] = src[0];
            dst[3] = channels == 4 ? src[3] : 255;
        }
    }
    return true;
}

} // namespace veltrane::test
