#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "HostError.h"
#include "PngIo.h"

namespace veltrane::host {
namespace {

namespace fs = std::filesystem;

class PngIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("veltrane-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }
    int FilesInDir() const {
        return static_cast<int>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    fs::path dir_;
};

BgraImage Pattern(int w, int h) {
    BgraImage image(w, h);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = static_cast<uint8_t>(i * 37 + i / 7);
    }
    return image;
}

TEST_F(PngIoTest, RoundTripKeepsEveryByteAndTheChannelOrder) {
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
    blue.pixels = {255, 0, 0, 255};
    WritePng(Path("blue.png"), blue);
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
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), 1, bitDepth, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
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
    std::vector<uint8_t> rows(PNG_IMAGE_SIZE(file));
    ASSERT_NE(png_image_finish_read(&file, nullptr, rows.data(), 0, nullptr), 0);
    EXPECT_EQ(rows[0], 10);
    EXPECT_EQ(rows[2 * 2 * 4], 30);

    const BgraImage back = ReadPng(Path("upright.png"));
    EXPECT_EQ(back.pixels[0], 30);
    const FrameDesc frame = back.Frame();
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
    for (const char* name : {"missing.png", "junk.png"}) {
        try {
            ReadPng(Path(name));
            ADD_FAILURE() << name;
        } catch (const HostError& error) {
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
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
    EXPECT_LT(fs::file_size(Path("small.png")), fs::file_size(Path("fast.png")));
    EXPECT_EQ(ReadPng(Path("small.png")).pixels, image.pixels);
}

TEST_F(PngIoTest, AFailedWriteLeavesNothingBehind) {
    EXPECT_THROW(WritePng(Path("no-such-dir/a.png"), Pattern(2, 2)), HostError);
    // Renaming onto a directory fails after the picture was written: the temp file goes.
    fs::create_directories(dir_ / "taken.png");
    EXPECT_THROW(WritePng(Path("taken.png"), Pattern(2, 2)), HostError);
    EXPECT_EQ(FilesInDir(), 1);
}

TEST_F(PngIoTest, AWriteReplacesTheOldFileWhole) {
    WritePng(Path("a.png"), Pattern(5, 5));
    WritePng(Path("a.png"), Pattern(2, 3));
    EXPECT_EQ(ReadPng(Path("a.png")).pixels, Pattern(2, 3).pixels);
    EXPECT_EQ(FilesInDir(), 1);
}

} // namespace
} // namespace veltrane::host
