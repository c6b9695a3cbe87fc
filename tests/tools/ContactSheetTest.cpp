#include <gtest/gtest.h>

#include "ContactSheet.h"

namespace veltrane::host {
namespace {

BgraImage Uniform(int w, int h, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
    BgraImage image(w, h);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = b;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = r;
        image.pixels[i + 3] = a;
    }
    return image;
}

TEST(ContactSheetTest, TwelveCellsInFourColumnsFromZeroToOne) {
    const ContactSheet sheet(12, 4, 640, 360);
    EXPECT_EQ(sheet.cellWidth(), ContactSheet::kMaxCellWidth);
    EXPECT_EQ(sheet.cellHeight(), 113); // 360 * 200 / 640 = 112.5, rounded
    const int gap = ContactSheet::kGap;
    EXPECT_EQ(sheet.image().width, 4 * (200 + gap) + gap);
    EXPECT_EQ(sheet.image().height, 3 * (113 + gap) + gap);

    const std::vector<double> progress = sheet.Progress();
    ASSERT_EQ(progress.size(), 12u);
    EXPECT_EQ(progress.front(), 0.0);
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_DOUBLE_EQ(progress[1], 1.0 / 11.0);
    EXPECT_EQ(ContactSheet(1, 4, 10, 10).Progress(), std::vector<double>{0.5});
}

TEST(ContactSheetTest, SmallFramesAreNotEnlarged) {
    const ContactSheet sheet(12, 4, 3, 7);
    EXPECT_EQ(sheet.cellWidth(), 3);
    EXPECT_EQ(sheet.cellHeight(), 7);
}

TEST(ContactSheetTest, CellsLandInReadingOrderAndKeepTheirColour) {
    ContactSheet sheet(6, 4, 400, 100); // cells of 200x50, two rows
    sheet.Place(5, Uniform(400, 100, 10, 200, 30, 255));
    const int gap = ContactSheet::kGap;
    // Cell 5 is row 1, column 1; a uniform opaque frame shrinks to the same colour.
    const int left = gap + (200 + gap);
    const int top = gap + (50 + gap);
    for (const auto& [x, y] :
         {std::pair{left, top}, {left + 199, top + 49}, {left + 100, top + 20}}) {
        const uint8_t* p = sheet.image().Pixel(x, y);
        EXPECT_EQ(p[0], 10);
        EXPECT_EQ(p[1], 200);
        EXPECT_EQ(p[2], 30);
        EXPECT_EQ(p[3], 255);
    }
    // Just outside the cell is the sheet's own grey, and cell 0 stayed empty.
    EXPECT_NE(sheet.image().Pixel(left - 1, top)[1], 200);
    EXPECT_NE(sheet.image().Pixel(gap, gap)[1], 200);
    // A cell past the last one draws nothing rather than outside the sheet.
    const std::vector<uint8_t> before = sheet.image().pixels;
    sheet.Place(6, Uniform(400, 100, 1, 2, 3, 255));
    sheet.Place(-1, Uniform(400, 100, 1, 2, 3, 255));
    EXPECT_EQ(sheet.image().pixels, before);
}

TEST(ContactSheetTest, TransparentPixelsShowTheCheckerAndLendNoColour) {
    ContactSheet sheet(1, 1, 32, 32);
    sheet.Place(0, Uniform(32, 32, 255, 255, 255, 0));
    const int gap = ContactSheet::kGap;
    const uint8_t* light = sheet.image().Pixel(gap, gap);
    const uint8_t* dark = sheet.image().Pixel(gap + 8, gap);
    EXPECT_NE(light[0], dark[0]);
    EXPECT_LT(light[0], 255); // none of the hidden white comes through
    EXPECT_EQ(light[3], 255);
}

TEST(ContactSheetTest, ShrinkingAveragesThePixelsUnderACell) {
    // Columns alternating black and white average to mid grey.
    BgraImage stripes(400, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 400; ++x) {
            uint8_t* p = stripes.Pixel(x, y);
            p[0] = p[1] = p[2] = x % 2 == 0 ? 0 : 254;
            p[3] = 255;
        }
    }
    ContactSheet sheet(1, 1, 400, 2);
    ASSERT_EQ(sheet.cellWidth(), 200);
    sheet.Place(0, stripes);
    const uint8_t* p = sheet.image().Pixel(ContactSheet::kGap + 50, ContactSheet::kGap);
    EXPECT_EQ(p[0], 127);
}

} // namespace
} // namespace veltrane::host
