#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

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
    for (const auto& [w, h] : {std::pair{1, 1}, {3, 7}, {64, 2}}) {
        const BgraImage image = Pattern(w, h);
        WritePng(Path("a.png"), image);
        const BgraImage back = ReadPng(Path("a.png"));
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.pixels, image.pixels);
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
