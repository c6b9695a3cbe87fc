/*
 * Tests PNG input and output. WritePng stores a BgraImage (BGRA bytes, bottom row first in memory)
 * as an RGBA file with the top row first, and ReadPng reads any PNG kind back to BGRA.
 * ReadPngHeader validates the header and judges whether the file's size can hold the declared
 * picture before DecodePng takes pixel memory. LeastImageDataBytes and CanHoldPicture do that
 * judging under kMaxDeflateRatio. Writes go to a temporary file that replaces the target only when
 * committed. Each fixture test gets its own temporary directory, and failures must be HostErrors
 * whose messages name the path.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "ChildProcess.h"
#include "CraftedPng.h"
#include "HostError.h"
#include "PngIo.h"

namespace veltrane::host {
namespace {

namespace fs = std::filesystem;

class PngIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory name includes the random seed and the test name, so separate tests get
        // separate directories. remove_all first clears anything left from an earlier run with the
        // same seed.
        dir_ =
            fs::temp_directory_path() /
            ("veltrane-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }
    // Binary mode keeps the crafted bytes unchanged. The temporary stream is closed at the end of
    // the statement, before the path is returned.
    std::string Written(const char* name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    // This counts every entry, directories included. Tests use it to check that no temporary file
    // was left behind.
    int FilesInDir() const {
        return static_cast<int>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    fs::path dir_;
};

BgraImage Pattern(int w, int h) {
    BgraImage image(w, h);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        // i * 37 + i / 7 wrapped to a byte gives varied values in every channel, alpha included,
        // so a swapped or lost byte shows in a comparison.
        image.pixels[i] = static_cast<uint8_t>(i * 37 + i / 7);
    }
    return image;
}

TEST_F(PngIoTest, RoundTripKeepsEveryByteAndTheChannelOrder) {
    // Both compression settings are tried, on a single pixel, an odd width and a wide, short
    // picture.
    for (const PngCompression compression : {PngCompression::Fast, PngCompression::Smallest}) {
        for (const auto& [w, h] : {std::pair{1, 1}, {3, 7}, {64, 2}}) {
            const BgraImage image = Pattern(w, h);
            WritePng(Path("a.png"), image, compression);
            const BgraImage back = ReadPng(Path("a.png"));
            EXPECT_EQ(back.width, w);
            EXPECT_EQ(back.height, h);
            EXPECT_EQ(back.pixels, image.pixels);
        }
    }
    // The file holds RGBA: a pure blue BGRA pixel is stored with its blue in the third byte.
    BgraImage blue(1, 1);
    // BGRA order, so byte 0 is blue.
    blue.pixels = {255, 0, 0, 255};
    WritePng(Path("blue.png"), blue);
    // The file is read back with libpng's simplified API directly, bypassing ReadPng, so the
    // stored channel order is seen as it is.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&png, Path("blue.png").c_str()), 0);
    png.format = PNG_FORMAT_RGBA;
    uint8_t rgba[4] = {};
    ASSERT_NE(png_image_finish_read(&png, nullptr, rgba, 4, nullptr), 0);
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[2], 255);
}

// A PNG written with libpng's own writer in a format the host never writes, without any
// colour space chunk, as many tools leave it out. `row` holds the one row as stored.
void WriteRawPng(const std::string& path, int width, int bitDepth, int colourType,
                 const std::vector<uint8_t>& row, const std::vector<png_color>& palette,
                 const std::vector<uint8_t>& paletteAlpha) {
    // ASSERT_NE in a void helper returns from the helper on failure, and the calling test then
    // fails.
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // The height is always 1, and png_write_row is called once.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), 1, bitDepth, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette and its alpha are set only for the palette case. tRNS gives each palette entry
    // its own alpha.
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    if (!paletteAlpha.empty()) {
        png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()),
                     nullptr);
    }
    png_write_info(png, info);
    png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

TEST_F(PngIoTest, PicturesAreUprightInFilesAndBottomUpInFrames) {
    // A file's first row is the picture's top; in memory the bottom row comes first, and the
    // frame handed to an effect starts at the top row and steps down through memory.
    BgraImage image(2, 3);
    image.Pixel(0, 0)[0] = 10; // top
    image.Pixel(0, 2)[0] = 30; // bottom
    WritePng(Path("upright.png"), image);
    png_image file;
    std::memset(&file, 0, sizeof file);
    file.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&file, Path("upright.png").c_str()), 0);
    file.format = PNG_FORMAT_BGRA;
    // A row stride of 0 in the next call lets libpng use the packed stride: 2 pixels × 4 bytes =
    // 8.
    std::vector<uint8_t> rows(PNG_IMAGE_SIZE(file));
    ASSERT_NE(png_image_finish_read(&file, nullptr, rows.data(), 0, nullptr), 0);
    EXPECT_EQ(rows[0], 10);
    // Row 2 starts 2 rows × 2 pixels × 4 bytes = 16 bytes into the file's top-first rows.
    EXPECT_EQ(rows[2 * 2 * 4], 30);

    const BgraImage back = ReadPng(Path("upright.png"));
    // In memory the bottom row comes first, so pixels[0] holds the bottom's 30.
    EXPECT_EQ(back.pixels[0], 30);
    const FrameDesc frame = back.Frame();
    // rowBytes is minus width × 4. data points at the top row, which is last in memory, and two
    // steps of -8 reach the buffer's start.
    EXPECT_EQ(frame.rowBytes, -8);
    EXPECT_EQ(frame.data[0], 10);
    EXPECT_EQ(frame.data + 2 * frame.rowBytes, back.pixels.data());
}

TEST_F(PngIoTest, EveryKindOfPngReadsAsItsViewersShowIt) {
    struct Case {
        const char* what;
        int bitDepth;
        int colourType;
        std::vector<uint8_t> row;
        std::vector<png_color> palette;
        std::vector<uint8_t> paletteAlpha;
        std::vector<uint8_t> bgra; // the row as read
    };
    // In the palette row, index 1 → (200, 100, 50) with alpha 128 → BGRA 50, 100, 200, 128. In the
    // 1-bit row, 0xA0 has bits 1, 0, 1 for white, black, white.
    const Case cases[] = {
        {"palette with transparency",
         8,
         PNG_COLOR_TYPE_PALETTE,
         {1, 0},
         {{10, 20, 30}, {200, 100, 50}},
         {255, 128},
         {50, 100, 200, 128, 30, 20, 10, 255}},
        {"grey",
         8,
         PNG_COLOR_TYPE_GRAY,
         {0, 100, 255},
         {},
         {},
         {0, 0, 0, 255, 100, 100, 100, 255, 255, 255, 255, 255}},
        {"grey and alpha",
         8,
         PNG_COLOR_TYPE_GRAY_ALPHA,
         {100, 50, 200, 255},
         {},
         {},
         {100, 100, 100, 50, 200, 200, 200, 255}},
        {"1-bit grey",
         1,
         PNG_COLOR_TYPE_GRAY,
         {0xA0},
         {},
         {},
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        // Without colour information 16-bit samples are sRGB, like 8-bit ones: 0x8080 is
        // 128, not the 188 that reading them as linear light gives.
        {"16-bit colour",
         16,
         PNG_COLOR_TYPE_RGB,
         {0x80, 0x80, 0x14, 0x14, 0xFF, 0xFF},
         {},
         {},
         {255, 20, 128, 255}},
        {"16-bit grey",
         16,
         PNG_COLOR_TYPE_GRAY,
         {0x80, 0x80, 0x00, 0x00},
         {},
         {},
         {128, 128, 128, 255, 0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        // The width comes from the expected row: 4 bytes per pixel.
        const int width = static_cast<int>(c.bgra.size() / 4);
        WriteRawPng(Path("raw.png"), width, c.bitDepth, c.colourType, c.row, c.palette,
                    c.paletteAlpha);
        const BgraImage image = ReadPng(Path("raw.png"));
        EXPECT_EQ(image.width, width) << c.what;
        EXPECT_EQ(image.height, 1) << c.what;
        EXPECT_EQ(image.pixels, c.bgra) << c.what;
    }
}

TEST_F(PngIoTest, UnreadableFilesNameThemselves) {
    {
        std::ofstream junk(Path("junk.png"));
        junk << "this is not a picture";
    }
    // A missing file and a text file must both be refused with the file's name in the message.
    for (const char* name : {"missing.png", "junk.png"}) {
        try {
            ReadPng(Path(name));
            ADD_FAILURE() << name;
        } catch (const HostError& error) {
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
    }
}

// Crafted files, each with one fault. A header that reads is judged before any pixel memory
// is taken; a file whose size could hold its picture is left to the decoder.
TEST_F(PngIoTest, CraftedFilesAreRefusedSayingWhy) {
    using namespace test;
    // This is a 3x2 8-bit RGB header. Each row has 1 filter byte plus 9 sample bytes. The top row
    // is filter 0 then 1..9, and the bottom row is all zeros.
    const std::string rgb3x2 = HeaderData(3, 2, 8, PNG_COLOR_TYPE_RGB);
    const std::string rows3x2 = std::string("\0\1\2\3\4\5\6\7\10\11", 10) + std::string(10, '\0');
    const std::string big = CraftedPng(HeaderData(16384, 16384, 8, PNG_COLOR_TYPE_RGBA), "");
    std::string badCrc = CraftedPng(rgb3x2, rows3x2);
    // Offset 8 + 4 + 4 + 13 skips the signature, the chunk length, the type and the 13 IHDR bytes,
    // landing on the CRC's first byte; flipping one bit breaks it.
    badCrc[8 + 4 + 4 + 13] ^= 1;
    const std::string damaged = "damaged PNG file: ";
    struct Case {
        const char* what;
        std::string bytes;
        bool headerReads;  // ReadPngHeader accepts it: the refusal comes with decoding
        std::string start; // of the message, before the file's path
        std::string end;   // after it
    };
    const Case cases[] = {
        {"16384x16384 in a few bytes", big, true, damaged,
         " (" + std::to_string(big.size()) + " bytes cannot hold a 16384x16384 picture)"},
        {"an interlaced picture too large for its bytes",
         CraftedPng(HeaderData(9000, 9000, 1, PNG_COLOR_TYPE_GRAY, 1), ""), true, damaged,
         " (" + std::to_string(CraftedPng(HeaderData(9000, 9000, 1, 0, 1), "").size()) +
             " bytes cannot hold a 9000x9000 picture)"},
        {"enough bytes for the size, one row of 64",
         CraftedPng(HeaderData(64, 64, 8, PNG_COLOR_TYPE_GRAY), std::string(65, '\0')), true,
         damaged, " (Not enough image data)"},
        {"a side past the largest read", CraftedPng(HeaderData(16385, 1, 8, 0), ""), false,
         "image ", " is 16385x1; the largest side read is 16384"},
        {"a side past 2^31 - 1", CraftedPng(HeaderData(0x80000000u, 1, 8, 0), ""), false, damaged,
         " (IHDR declares a size of 2147483648x1)"},
        {"no width", CraftedPng(HeaderData(0, 4, 8, 0), ""), false, damaged,
         " (IHDR declares a size of 0x4)"},
        {"a wrong CRC", badCrc, false, damaged, " (the IHDR chunk's CRC is wrong)"},
        {"colour type 5", CraftedPng(HeaderData(3, 2, 8, 5), ""), false, damaged,
         " (IHDR declares bit depth 8 with colour type 5)"},
        {"4-bit colour", CraftedPng(HeaderData(3, 2, 4, PNG_COLOR_TYPE_RGB), ""), false, damaged,
         " (IHDR declares bit depth 4 with colour type 2)"},
        {"16-bit palette", CraftedPng(HeaderData(3, 2, 16, PNG_COLOR_TYPE_PALETTE), ""), false,
         damaged, " (IHDR declares bit depth 16 with colour type 3)"},
        {"interlace method 2", CraftedPng(HeaderData(3, 2, 8, 0, 2), ""), false, damaged,
         " (IHDR declares an unknown compression, filter or interlace method)"},
        {"data before the header",
         kPngSignature + Chunk("IDAT", Deflated(rows3x2)) + Chunk("IHDR", rgb3x2), false, damaged,
         " (no IHDR chunk after the signature)"},
        {"cut inside the header", CraftedPng(rgb3x2, rows3x2).substr(0, 32), false, damaged,
         " (it ends inside its header)"},
        {"a broken signature", "\x89PNG\r\n\x1a\r" + CraftedPng(rgb3x2, rows3x2).substr(8), false,
         "not a PNG file: ", ""},
    };
    for (const Case& c : cases) {
        const std::string path = Written("crafted.png", c.bytes);
        try {
            ReadPng(path);
            ADD_FAILURE() << c.what << " was read";
        } catch (const HostError& error) {
            // The whole message must match: the start, then the path, then the reason.
            EXPECT_EQ(std::string(error.what()), c.start + path + c.end) << c.what;
        }
        // headerReads separates refusals made by the header check from those that only decoding
        // finds.
        if (c.headerReads) {
            EXPECT_NO_THROW(ReadPngHeader(path)) << c.what;
        } else {
            EXPECT_THROW(ReadPngHeader(path), HostError) << c.what;
        }
    }

    // The same bytes made whole read, so each refusal above is its one fault's.
    const std::string whole = Written("whole.png", CraftedPng(rgb3x2, rows3x2));
    const PngHeader header = ReadPngHeader(whole);
    // The fields are width, height, bit depth, colour type, interlaced, and the file's size in
    // bytes.
    EXPECT_EQ(header, (PngHeader{3, 2, 8, PNG_COLOR_TYPE_RGB, false, fs::file_size(whole)}));
    const BgraImage image = DecodePng(whole, header);
    ASSERT_EQ(image.width, 3);
    // Pixel (2, 0) is the top row's third pixel, RGB 7, 8, 9, which reads as BGRA 9, 8, 7, 255.
    EXPECT_EQ(std::vector<uint8_t>(image.Pixel(2, 0), image.Pixel(2, 0) + 4),
              (std::vector<uint8_t>{9, 8, 7, 255}));
}

TEST_F(PngIoTest, DecodingRefusesAFileThatIsNoLongerItsHeader) {
    WritePng(Path("a.png"), Pattern(4, 3));
    PngHeader other = ReadPngHeader(Path("a.png"));
    other.width = 5; // as if the file had been replaced after its header was read
    try {
        // DecodePng checks the file against the header it is given, and refuses on a mismatch.
        DecodePng(Path("a.png"), other);
        ADD_FAILURE() << "decoded by another header";
    } catch (const HostError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "damaged PNG file: " + Path("a.png") + " (it changed while being read)");
    }
}

// Without interlacing, the least bytes are height × (1 + ceil(width × bits per pixel / 8)); 3x2
// 16-bit RGB gives 2 × (1 + 18). With interlacing they are the whole picture's packed bits, with
// no filter bytes: 7 × 5 × 2 = 70 bits, so 9. Products too large for uint64 give kMax.
TEST(PngDataSize, CountsFilterBytesAndPackedSamplesAndJudgesTheFileByIt) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    constexpr int kSide31 = std::numeric_limits<int32_t>::max();
    struct Case {
        PngHeader header; // fileBytes: the fewest that hold the picture
        uint64_t least;
    };
    // Each fileBytes is the exact threshold: at that size the picture fits, and one byte fewer it
    // does not. The 4127 and 4128 cases sit on either side of the ratio bound.
    const Case cases[] = {
        {{1, 1, 1, PNG_COLOR_TYPE_GRAY, false, 1}, 2},
        {{9, 1, 1, PNG_COLOR_TYPE_GRAY, false, 1}, 3},    // 9 bits take 2 bytes
        {{5, 1, 4, PNG_COLOR_TYPE_PALETTE, false, 1}, 4}, // 20 bits, 3 bytes
        {{2, 3, 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, 1}, 3 * 5},
        {{3, 2, 8, PNG_COLOR_TYPE_RGB, false, 1}, 2 * 10},
        {{3, 2, 16, PNG_COLOR_TYPE_RGB, false, 1}, 2 * 19},
        {{2, 3, 16, PNG_COLOR_TYPE_RGB_ALPHA, false, 1}, 3 * 17},
        {{3, 3, 1, PNG_COLOR_TYPE_GRAY, true, 1}, 2}, // 9 bits; the passes take 12
        {{7, 5, 2, PNG_COLOR_TYPE_GRAY, true, 1}, 9}, // 70 bits
        {{4127, 16, 8, 0, false, 64}, 16 * 4128},     // 64 * 1032 exactly
        {{4128, 16, 8, 0, false, 65}, 16 * 4129},     // one byte more
        {{16384, 16384, 8, 6, false, 1040464}, 16384ull * 65537},
        {{16384, 16384, 16, 6, true, 2080896}, 16384ull * 16384 * 8},
        {{kSide31, kSide31, 16, 6, false, kMax / kMaxDeflateRatio + 1}, kMax},
        {{kSide31, kSide31, 16, 6, true, kMax / kMaxDeflateRatio + 1}, kMax},
    };
    for (const Case& c : cases) {
        const PngHeader& h = c.header;
        const std::string what = std::to_string(h.width) + "x" + std::to_string(h.height) + " " +
                                 std::to_string(h.bitDepth) + "-bit type " +
                                 std::to_string(h.colourType) + (h.interlaced ? " interlaced" : "");
        EXPECT_EQ(LeastImageDataBytes(h), c.least) << what;
        // This asserts the threshold in both directions: fits at fileBytes, fails at one byte
        // fewer.
        EXPECT_TRUE(CanHoldPicture(h)) << what;
        PngHeader shorter = h;
        --shorter.fileBytes;
        EXPECT_FALSE(CanHoldPicture(shorter)) << what;
    }
    // A device or pipe, whose size is unknown, is never judged too short.
    EXPECT_TRUE(CanHoldPicture({kSide31, kSide31, 16, 6, false, kMax}));
}

// The files that come nearest the deflate bound are flat pictures of zeros at zlib's
// highest level, each row unfiltered: they must all read.
TEST_F(PngIoTest, TheMostCompressedValidFilesRead) {
    struct Case {
        int side;
        int bitDepth;
        int colourType;
        int interlace;
    };
    const Case cases[] = {
        {2048, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE},
        {2048, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7},
        {4096, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE},
        {1024, 16, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.side) + " " + std::to_string(c.bitDepth) +
                                 "-bit type " + std::to_string(c.colourType) + " interlace " +
                                 std::to_string(c.interlace);
        FILE* file = std::fopen(Path("flat.png").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(c.side), static_cast<png_uint_32>(c.side),
                     c.bitDepth, c.colourType, c.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        // Level 9 with no row filter gives zeros their smallest deflate stream.
        png_set_compression_level(png, 9);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_write_info(png, info);
        const std::vector<uint8_t> row(png_get_rowbytes(png, info), 0);
        // png_set_interlace_handling returns the number of passes: 7 for Adam7 and 1 otherwise.
        // Each pass is given every full row, and libpng takes the pass's pixels from it.
        for (int pass = png_set_interlace_handling(png); pass > 0; --pass) {
            for (int y = 0; y < c.side; ++y) {
                png_write_row(png, row.data());
            }
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(file);

        const PngHeader header = ReadPngHeader(Path("flat.png"));
        // The bytes a decoder inflates: nearer the bound than any picture with content.
        const double ratio = static_cast<double>(LeastImageDataBytes(header)) /
                             static_cast<double>(header.fileBytes);
        // The ratio goes into the test report, so the margin below the bound can be read there.
        RecordProperty(what, std::to_string(ratio));
        EXPECT_NO_THROW(ReadPng(Path("flat.png"))) << what << ": " << ratio << " to 1";
    }
}

TEST_F(PngIoTest, SmallestCompressionGivesTheSmallerFile) {
    // A smooth gradient: the row filters the smallest setting tries pay off on it.
    BgraImage image(256, 64);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint8_t* p = image.Pixel(x, y);
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(x + y);
            p[2] = static_cast<uint8_t>(y * 4);
            p[3] = 255;
        }
    }
    WritePng(Path("fast.png"), image, PngCompression::Fast);
    WritePng(Path("small.png"), image, PngCompression::Smallest);
    // The smallest setting must give a strictly smaller file and still read back to the same
    // bytes.
    EXPECT_LT(fs::file_size(Path("small.png")), fs::file_size(Path("fast.png")));
    EXPECT_EQ(ReadPng(Path("small.png")).pixels, image.pixels);
}

TEST_F(PngIoTest, AFailedWriteLeavesNothingBehind) {
    // This write fails before anything is made, because the directory does not exist.
    EXPECT_THROW(WritePng(Path("no-such-dir/a.png"), Pattern(2, 2)), HostError);
    // Renaming onto a directory fails after the picture was written: the temp file goes.
    fs::create_directories(dir_ / "taken.png");
    EXPECT_THROW(WritePng(Path("taken.png"), Pattern(2, 2)), HostError);
    // Only the directory named taken.png remains.
    EXPECT_EQ(FilesInDir(), 1);
}

TEST_F(PngIoTest, AWriteReplacesTheOldFileWhole) {
    WritePng(Path("a.png"), Pattern(5, 5));
    // The second, smaller picture must replace the first entirely, with no temporary file left.
    WritePng(Path("a.png"), Pattern(2, 3));
    EXPECT_EQ(ReadPng(Path("a.png")).pixels, Pattern(2, 3).pixels);
    EXPECT_EQ(FilesInDir(), 1);
}

// A picture written and not yet committed is whole under its temporary name while the old
// file stays; the commit puts it in place, and dropping it instead leaves the old file alone.
TEST_F(PngIoTest, APendingWriteReplacesNothingUntilItsCommit) {
    // Both paths are run: committing, and dropping the pending write at the end of its scope.
    for (const bool commit : {true, false}) {
        std::ofstream(Path("a.png")) << "old";
        {
            // The ReplacementFile holds the finished picture under WritingPath until Commit moves
            // it onto the target.
            const std::unique_ptr<ReplacementFile> pending =
                WritePngPending(Path("a.png"), Pattern(4, 3), PngCompression::Fast);
            EXPECT_EQ(ReadPng(pending->WritingPath()).pixels, Pattern(4, 3).pixels);
            EXPECT_EQ(test::FileText(Path("a.png")), "old");
            // While the write is pending, the old file and the temporary one both exist.
            EXPECT_EQ(FilesInDir(), 2);
            if (commit) {
                pending->Commit();
            }
        }
        // After the pending write goes, whether committed or not, no temporary file remains.
        EXPECT_EQ(FilesInDir(), 1) << "commit " << commit;
        if (commit) {
            EXPECT_EQ(ReadPng(Path("a.png")).pixels, Pattern(4, 3).pixels);
        } else {
            EXPECT_EQ(test::FileText(Path("a.png")), "old");
        }
    }
}

} // namespace
} // namespace veltrane::host
