/*
 * Checks the two test cards. Every pixel must be opaque and the buffer exactly width × height × 4
 * bytes. The cards must differ at most pixels. The same scene features must sit at fixed fractions
 * of the picture whatever its size.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "TestCards.h"

namespace veltrane::host {
namespace {

TEST(TestCardsTest, CardsAreOpaqueAndFillTheirSize) {
    // The sizes include 1×1 and the odd 3×7, where fractions of the picture round to very few
    // pixels.
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 2}, {3, 7}, {640, 360}}) {
        for (const BgraImage& card : {MakeOutgoingCard(w, h), MakeIncomingCard(w, h)}) {
            ASSERT_EQ(card.width, w);
            ASSERT_EQ(card.height, h);
            ASSERT_EQ(card.pixels.size(), static_cast<size_t>(w) * h * 4);
            // Starting at 3 and stepping by 4 visits the alpha byte of each BGRA pixel.
            for (size_t i = 3; i < card.pixels.size(); i += 4) {
                ASSERT_EQ(card.pixels[i], 255) << w << "x" << h;
            }
        }
    }
}

// Motion only shows if the two cards differ nearly everywhere and each has structure.
TEST(TestCardsTest, TheTwoCardsDifferAlmostEverywhere) {
    const BgraImage a = MakeOutgoingCard(320, 180);
    const BgraImage b = MakeIncomingCard(320, 180);
    int different = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const uint8_t* p = a.Pixel(x, y);
            const uint8_t* q = b.Pixel(x, y);
            const int distance =
                std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            // A pixel counts as different when its summed channel distance exceeds 60. More than
            // 80% of the 57,600 pixels of 320×180, that is more than 46,080, must differ.
            different += distance > 60 ? 1 : 0;
        }
    }
    EXPECT_GT(different, a.width * a.height * 8 / 10);

    // The centre is the outgoing card's dark disc and the incoming card's bright triangle.
    const uint8_t* centreA = a.Pixel(160, 95);
    const uint8_t* centreB = b.Pixel(160, 95);
    EXPECT_LT(centreA[0] + centreA[1] + centreA[2], 100);
    EXPECT_GT(centreB[1] + centreB[2], 400);
}

// The scene is laid out in fractions of the picture, so every --size shows the same one.
TEST(TestCardsTest, EverySizeShowsTheSameScene) {
    using Bgr = std::array<int, 3>;
    const auto bgr = [](const BgraImage& image, int x, int y) {
        const uint8_t* p = image.Pixel(x, y);
        return Bgr{p[0], p[1], p[2]};
    };
    // 48×64 is taller than wide, so the layout must follow each axis on its own.
    for (const auto& [w, h] : {std::pair{64, 36}, {640, 360}, {48, 64}}) {
        const BgraImage a = MakeOutgoingCard(w, h);
        EXPECT_EQ(bgr(a, 0, 0), (Bgr{191, 191, 191})) << w << "x" << h << ": the white bar";
        EXPECT_EQ(bgr(a, w - 1, 0), (Bgr{191, 0, 0})) << w << "x" << h << ": the blue bar";
        // Only corners and the centre are sampled, so the checks hold at any size: (w-1, h-1) is
        // the last pixel, and (w/2, h/2) must land inside the disc and the triangle.
        EXPECT_EQ(bgr(a, w - 1, h - 1), (Bgr{255, 255, 255})) << w << "x" << h << ": the ramp";
        EXPECT_EQ(bgr(a, w / 2, h / 2), (Bgr{16, 16, 16})) << w << "x" << h << ": the disc";
        const BgraImage b = MakeIncomingCard(w, h);
        EXPECT_EQ(bgr(b, w - 1, h - 1), (Bgr{40, 150, 245})) << w << "x" << h << ": orange";
        EXPECT_EQ(bgr(b, w / 2, h / 2), (Bgr{30, 230, 250})) << w << "x" << h << ": triangle";
    }
}

} // namespace
} // namespace veltrane::host
