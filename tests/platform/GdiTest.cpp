// Drawing into bitmaps: solid fills clipped to the context, and per-pixel alpha blending of
// premultiplied sources.
#include <gtest/gtest.h>

#include <array>

#include "platform/Gdi.h"
#include "platform/GdiObjects.h"

namespace {

using namespace veltrane::platform;

struct Pixel {
    uint8_t b, g, r, a;
    bool operator==(const Pixel&) const = default;
};

Pixel At(Bitmap& bitmap, int x, int y) {
    const uint8_t* p = bitmap.Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void Set(Bitmap& bitmap, int x, int y, Pixel value) {
    uint8_t* p = bitmap.Pixel(x, y);
    p[0] = value.b;
    p[1] = value.g;
    p[2] = value.r;
    p[3] = value.a;
}

TEST(GdiTest, AlphaBlendIsPremultipliedSourceOver) {
    struct Case {
        Pixel source;
        Pixel destination;
        BYTE constant;
        BYTE format;
        Pixel expected;
    };
    const Case cases[] = {
        // Transparent source leaves the destination.
        {{0, 0, 0, 0}, {10, 20, 30, 255}, 255, AC_SRC_ALPHA, {10, 20, 30, 255}},
        // Opaque source replaces it.
        {{200, 100, 50, 255}, {10, 20, 30, 255}, 255, AC_SRC_ALPHA, {200, 100, 50, 255}},
        // Half-covered: premultiplied 100 plus half of the destination.
        {{100, 0, 50, 128}, {200, 200, 200, 255}, 255, AC_SRC_ALPHA, {200, 100, 150, 255}},
        // The constant alpha scales colour and coverage alike.
        {{200, 200, 200, 255}, {0, 0, 0, 255}, 128, AC_SRC_ALPHA, {100, 100, 100, 255}},
        // Without per-pixel alpha the source counts as opaque.
        {{1, 2, 3, 0}, {90, 90, 90, 255}, 255, 0, {1, 2, 3, 255}},
        // Over a transparent destination the coverage becomes the alpha.
        {{64, 64, 64, 64}, {0, 0, 0, 0}, 255, AC_SRC_ALPHA, {64, 64, 64, 64}},
    };
    for (const Case& c : cases) {
        HBITMAP source = NewBitmap(1, 1);
        Set(*source, 0, 0, c.source);
        Bitmap destination(1, 1);
        Set(destination, 0, 0, c.destination);
        HDC to = NewTargetDC(&destination, POINT{0, 0}, RECT{0, 0, 1, 1});
        HDC from = CreateCompatibleDC(to);
        HGDIOBJ previous = SelectObject(from, source);
        ASSERT_NE(previous, nullptr);
        EXPECT_TRUE(
            AlphaBlend(to, 0, 0, 1, 1, from, 0, 0, 1, 1, {AC_SRC_OVER, 0, c.constant, c.format}));
        const Pixel got = At(destination, 0, 0);
        EXPECT_EQ(got, c.expected)
            << int(got.b) << " " << int(got.g) << " " << int(got.r) << " " << int(got.a);
        SelectObject(from, previous);
        DeleteDC(from);
        DeleteDC(to);
        EXPECT_TRUE(DeleteObject(source));
    }
}

TEST(GdiTest, AlphaBlendRefusesBlocksOutsideTheSource) {
    HBITMAP source = NewBitmap(4, 6);
    Bitmap destination(8, 8);
    HDC to = NewTargetDC(&destination, POINT{0, 0}, RECT{0, 0, 8, 8});
    HDC from = CreateCompatibleDC(to);
    SelectObject(from, source);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    EXPECT_FALSE(AlphaBlend(to, 0, 0, 4, 3, from, 0, 4, 4, 3, blend)); // rows 4..6 of 6
    EXPECT_FALSE(AlphaBlend(to, 0, 0, 4, 3, from, -1, 0, 4, 3, blend));
    EXPECT_FALSE(AlphaBlend(to, 0, 0, 4, 3, from, 0, 0, 2, 3, blend)); // no stretching
    EXPECT_TRUE(AlphaBlend(to, 0, 0, 4, 3, from, 0, 3, 4, 3, blend));  // the last frame
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(source);
}

TEST(GdiTest, DrawingStaysInsideTheClip) {
    Bitmap target(10, 10);
    // A context whose (0, 0) lies at (2, 3), clipped to a 4 x 4 square there.
    HDC dc = NewTargetDC(&target, POINT{2, 3}, RECT{2, 3, 6, 7});
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    const RECT everything{-100, -100, 100, 100};
    EXPECT_EQ(FillRect(dc, &everything, brush), 1);
    int painted = 0;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 7;
            const Pixel expected = inside ? Pixel{0, 0, 255, 255} : Pixel{0, 0, 0, 0};
            EXPECT_EQ(At(target, x, y), expected) << x << "," << y;
            painted += inside;
        }
    }
    EXPECT_EQ(painted, 16);

    // A source blended partly outside the clip is cut, not shifted.
    HBITMAP source = NewBitmap(3, 3);
    for (int i = 0; i < 9; ++i) {
        Set(*source, i % 3, i / 3, {0, 255, 0, 255});
    }
    HDC from = CreateCompatibleDC(dc);
    SelectObject(from, source);
    EXPECT_TRUE(AlphaBlend(dc, 2, 2, 3, 3, from, 0, 0, 3, 3, {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
    EXPECT_EQ(At(target, 5, 6), (Pixel{0, 255, 0, 255})); // inside both
    EXPECT_EQ(At(target, 6, 6), (Pixel{0, 0, 0, 0}));     // outside the clip
    DeleteDC(from);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush)); // gone
    DeleteObject(source);
}

TEST(GdiTest, ObjectsAreCheckedBeforeUse) {
    int notAnObject = 0;
    BITMAP record{};
    EXPECT_EQ(GetObjectA(&notAnObject, sizeof record, &record), 0);
    EXPECT_FALSE(DeleteObject(&notAnObject));
    HBRUSH stock = GetSysColorBrush(COLOR_BTNFACE);
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), stock); // stock objects stay
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(memory, stock), nullptr); // only bitmaps go into a memory context
    HBITMAP bitmap = NewBitmap(5, 7);
    ASSERT_EQ(GetObjectA(bitmap, sizeof record, &record), int(sizeof record));
    EXPECT_EQ(record.bmWidth, 5);
    EXPECT_EQ(record.bmHeight, 7);
    EXPECT_EQ(record.bmBitsPixel, 32);
    EXPECT_EQ(GetObjectA(bitmap, sizeof record - 1, &record), 0);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

} // namespace
