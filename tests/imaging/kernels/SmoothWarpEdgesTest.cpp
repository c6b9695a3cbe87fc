#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "imaging/kernels/SmoothWarpEdges.h"
#include "imaging/kernels/WarpTestImage.h"

namespace veltrane::ipp {
namespace {

using test::Picture;

Picture RandomPicture(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    Picture p(w, h, 4);
    p.FillRandom(rng);
    return p;
}

int Smooth(Picture& p, const double quad[4][2], int x0, int y0, int x1, int y1) {
    const Picture before = p;
    SmoothWarpEdges(p.data(), p.step, WarpLayout8u4, quad, x0, y0, x1, y1, QuadIsClockwise(quad));
    int changed = 0;
    for (int y = 0; y < p.height; ++y) {
        changed += std::memcmp(p.At(0, y), before.At(0, y), 4 * p.width) != 0;
    }
    return changed;
}

// The right-hand edge from (10, 0) to (12, 10) of a clockwise quad crosses row j at
// 10 + j / 5. Only the pixel right of each crossing changes; a crossing through a pixel
// centre (rows 0, 5 and 10) changes nothing.
TEST(SmoothWarpEdgesTest, BlendsThePixelOutsideTheRightEdge) {
    Picture p = RandomPicture(20, 15, 1);
    p.SetPixel(11, 3, 10, 20, 30, 40);
    p.SetPixel(10, 3, 250, 100, 0, 255);
    const Picture before = p;
    const double quad[4][2] = {{0, 0}, {10, 0}, {12, 10}, {0, 10}};
    ASSERT_TRUE(QuadIsClockwise(quad));
    SmoothWarpEdges(p.data(), p.step, WarpLayout8u4, quad, 0, 0, 19, 14, true);
    // Row 3: B = 10.6, so (11, 3) := floor(0.4 * old + 0.6 * (10, 3) + 0.5).
    const unsigned char row3[4] = {154, 68, 12, 169};
    EXPECT_TRUE(p.PixelIs(11, 3, row3));
    EXPECT_TRUE(p.PixelIs(10, 3, before.At(10, 3)));
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool blended = y >= 1 && y <= 9 && y != 5 && x == 10 + (y + 4) / 5;
            if (!blended) {
                ASSERT_TRUE(p.PixelIs(x, y, before.At(x, y))) << x << "," << y;
                continue;
            }
            const double b = 10 + y / 5.0;
            const double w1 = x - b;
            for (int c = 0; c < 4; ++c) {
                const double want = w1 * before.At(x, y)[c] + (1 - w1) * before.At(x - 1, y)[c];
                EXPECT_NEAR(p.At(x, y)[c], std::floor(want + 0.5), 1.0) << x << "," << y;
            }
        }
    }
}

TEST(SmoothWarpEdgesTest, MirroredWindingChangesTheSameOutsidePixels) {
    const double clockwise[4][2] = {{0, 0}, {10, 0}, {12, 10}, {0, 10}};
    const double mirrored[4][2] = {{0, 0}, {0, 10}, {12, 10}, {10, 0}};
    EXPECT_FALSE(QuadIsClockwise(mirrored));
    Picture a = RandomPicture(20, 15, 2);
    Picture b = a;
    EXPECT_GT(Smooth(a, clockwise, 0, 0, 19, 14), 0);
    Smooth(b, mirrored, 0, 0, 19, 14);
    EXPECT_EQ(a.bytes, b.bytes);
}

TEST(SmoothWarpEdgesTest, AxisAlignedRectangleIsLeftAlone) {
    const double quads[2][4][2] = {{{2, 3}, {15, 3}, {15, 11}, {2, 11}},
                                   {{2.5, 3.25}, {2.5, 11.75}, {15.5, 11.75}, {15.5, 3.25}}};
    for (const auto& quad : quads) {
        Picture p = RandomPicture(20, 15, 3);
        EXPECT_EQ(Smooth(p, quad, 0, 0, 19, 14), 0);
    }
}

// A 45-degree edge counts as shallow and is walked column by column: the edge from
// (2.5, 0) to (12.5, 10) blends (c, c - 3) with (c, c - 2) half and half for the columns
// c = 3..12 it spans; a row walk would also have reached (13, 10).
TEST(SmoothWarpEdgesTest, FortyFiveDegreeEdgeIsWalkedByColumn) {
    Picture p = RandomPicture(20, 20, 4);
    const Picture before = p;
    const double quad[4][2] = {{2.5, 0}, {12.5, 10}, {6.5, 14}, {0.5, 8}};
    ASSERT_TRUE(QuadIsClockwise(quad));
    SmoothWarpEdges(p.data(), p.step, WarpLayout8u4, quad, 0, 0, 19, 19, true);
    for (int c = 3; c <= 12; ++c) {
        for (int k = 0; k < 4; ++k) {
            const int want = int(0.5 * before.At(c, c - 3)[k] + 0.5 * before.At(c, c - 2)[k] + 0.5);
            EXPECT_EQ(p.At(c, c - 3)[k], want) << "column " << c;
        }
    }
    EXPECT_TRUE(p.PixelIs(13, 10, before.At(13, 10)));
}

// Clipping: nothing outside the rectangle changes, neither beside the slanted edges that
// run out of it nor beside the edges the clipping lays along its border.
TEST(SmoothWarpEdgesTest, ClippedQuadChangesNothingOutsideTheRectangle) {
    const double quad[4][2] = {{-6, 2}, {21, -4}, {27, 17}, {1, 24}};
    Picture p = RandomPicture(30, 30, 5);
    const Picture before = p;
    const int x0 = 4, y0 = 3, x1 = 22, y1 = 20;
    EXPECT_GT(Smooth(p, quad, x0, y0, x1, y1), 0);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            if (x < x0 || x > x1 || y < y0 || y > y1) {
                ASSERT_TRUE(p.PixelIs(x, y, before.At(x, y))) << x << "," << y;
            }
        }
    }
}

TEST(SmoothWarpEdgesTest, SliverLeftByTheClippingIsIgnored) {
    const double touching[4][2] = {{-10, 5}, {5, 10}, {-10, 15}, {-20, 10}};
    const double outside[4][2] = {{-10, 5}, {3, 10}, {-10, 15}, {-20, 10}};
    for (const auto& quad : {touching, outside}) {
        Picture p = RandomPicture(20, 20, 6);
        EXPECT_EQ(Smooth(p, quad, 5, 0, 19, 19), 0);
    }
}

TEST(SmoothWarpEdgesTest, NonFiniteQuadIsIgnored) {
    const double quad[4][2] = {{0, 0}, {NAN, 0}, {12, 10}, {0, 10}};
    Picture p = RandomPicture(20, 15, 7);
    EXPECT_EQ(Smooth(p, quad, 0, 0, 19, 14), 0);
}

TEST(SmoothWarpEdgesTest, BlendEdgePixelArithmetic) {
    // 8-bit, four channels: each byte := floor(0.25 P + 0.75 Q + 0.5).
    unsigned char c4[2 * 4] = {10, 20, 30, 40, 250, 100, 0, 255};
    BlendEdgePixel(c4, 8, WarpLayout8u4, 0, 0, 1, 0, 0.25, 0.75);
    const unsigned char c4want[8] = {190, 80, 8, 201, 250, 100, 0, 255};
    EXPECT_EQ(std::memcmp(c4, c4want, 8), 0);

    // Half and half rounds up: 1 and 2 give 2; the alpha of arrangement 2 is blended too.
    unsigned char alpha[8] = {1, 3, 5, 7, 2, 4, 6, 8};
    BlendEdgePixel(alpha, 8, WarpLayoutFourAlpha, 0, 0, 1, 0, 0.5, 0.5);
    const unsigned char alphaWant[8] = {2, 4, 6, 8, 2, 4, 6, 8};
    EXPECT_EQ(std::memcmp(alpha, alphaWant, 8), 0);

    // One channel, rows 3 bytes apart: P = (0, 1), Q = (0, 0).
    unsigned char c1[6] = {200, 0, 0, 100, 0, 0};
    BlendEdgePixel(c1, 3, WarpLayoutOneChannel, 0, 1, 0, 0, 0.75, 0.25);
    EXPECT_EQ(c1[3], 125);
    EXPECT_EQ(c1[0], 200);

    // Three interleaved channels: pixel 1 starts at byte 3.
    unsigned char c3[6] = {0, 100, 200, 50, 50, 50};
    BlendEdgePixel(c3, 6, WarpLayoutThree, 1, 0, 0, 0, 0.5, 0.5);
    const unsigned char c3want[6] = {0, 100, 200, 25, 75, 125};
    EXPECT_EQ(std::memcmp(c3, c3want, 6), 0);

    // 16-bit elements (any type bits other than 0 and 8).
    uint16_t c16[8] = {1000, 2, 3, 4, 60001, 2, 3, 5};
    BlendEdgePixel(c16, 16, WarpLayoutFour | 16, 0, 0, 1, 0, 0.5, 0.5);
    EXPECT_EQ(c16[0], 30501);
    EXPECT_EQ(c16[3], 5);

    // 32-bit floats take the sum as it is.
    float f[8] = {1.0f, 2.0f, 3.0f, 4.0f, 3.0f, 2.0f, 1.0f, 0.0f};
    BlendEdgePixel(f, 32, WarpLayoutFour | WarpLayoutType32f, 0, 0, 1, 0, 0.25, 0.75);
    EXPECT_FLOAT_EQ(f[0], 2.5f);
    EXPECT_FLOAT_EQ(f[3], 1.0f);

    // Planar: the same pixel in each plane.
    unsigned char r[2] = {0, 100}, g[2] = {10, 20}, b[2] = {255, 255};
    unsigned char* planes[3] = {r, g, b};
    BlendEdgePixel(planes, 2, WarpLayoutThreePlanes, 0, 0, 1, 0, 0.5, 0.5);
    EXPECT_EQ(r[0], 50);
    EXPECT_EQ(g[0], 15);
    EXPECT_EQ(b[0], 255);
    EXPECT_EQ(r[1], 100);

    // Weights outside 0..1 are limited to the element's range rather than wrapping.
    unsigned char big[8] = {200, 0, 0, 0, 200, 0, 0, 0};
    BlendEdgePixel(big, 8, WarpLayout8u4, 0, 0, 1, 0, 2.0, 2.0);
    EXPECT_EQ(big[0], 255);
}

TEST(SmoothWarpEdgesTest, ClipPolygonToRect) {
    double poly[kClipCapacity][2];
    double scratch[kClipCapacity][2];
    auto load = [&](std::initializer_list<std::pair<double, double>> v) {
        int n = 0;
        for (auto [x, y] : v) {
            poly[n][0] = x, poly[n][1] = y, ++n;
        }
        return n;
    };
    auto expect = [&](int n, std::initializer_list<std::pair<double, double>> v) {
        ASSERT_EQ(n, int(v.size()));
        int k = 0;
        for (auto [x, y] : v) {
            EXPECT_EQ(poly[k][0], x) << "vertex " << k;
            EXPECT_EQ(poly[k][1], y) << "vertex " << k;
            ++k;
        }
    };
    // Inside: unchanged, even with repeated vertices.
    int n = load({{1, 1}, {9, 2}, {9, 2}, {2, 8}});
    expect(ClipPolygonToRect(poly, scratch, n, 0, 0, 10, 10), {{1, 1}, {9, 2}, {9, 2}, {2, 8}});
    // Box beside the rectangle.
    n = load({{11, 1}, {19, 2}, {19, 8}, {12, 8}});
    EXPECT_EQ(ClipPolygonToRect(poly, scratch, n, 0, 0, 10, 10), 0);
    // A square over the rectangle's corner: the y >= 0 pass, then x >= 0.
    n = load({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
    expect(ClipPolygonToRect(poly, scratch, n, 0, 0, 10, 10), {{5, 5}, {0, 5}, {0, 0}, {5, 0}});
    // A vertex on the bound counts as inside and is kept once.
    n = load({{0, -3}, {4, 0}, {0, 3}, {-4, 0}});
    expect(ClipPolygonToRect(poly, scratch, n, -10, 0, 10, 10), {{4, 0}, {0, 3}, {-4, 0}});
    // Repeated vertices are removed after clipping.
    n = load({{0, -5}, {5, 5}, {5, 5}, {-5, 5}});
    expect(ClipPolygonToRect(poly, scratch, n, -10, 0, 10, 10),
           {{2.5, 0}, {5, 5}, {-5, 5}, {-2.5, 0}});
    // Clipped on all four sides: a diamond larger than the rectangle gives an octagon.
    n = load({{5, -4}, {14, 5}, {5, 14}, {-4, 5}});
    EXPECT_EQ(ClipPolygonToRect(poly, scratch, n, 0, 0, 10, 10), 8);
}

// The AVX-512 code against the generic code: random quads (some far beyond the picture,
// some mirrored, some with whole-number corners whose crossings hit pixel centres) over
// random pictures with padded rows, clipped to random rectangles, including ones that
// start left of or above the picture.
TEST(SmoothWarpEdgesTest, Avx512CodeGivesTheGenericBytes) {
    if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512bw") ||
        !__builtin_cpu_supports("avx512dq") || !__builtin_cpu_supports("avx512vl")) {
        GTEST_SKIP() << "the processor has no AVX-512";
    }
    std::mt19937 rng(77);
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    const auto between = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    for (int n = 0; n < 800; ++n) {
        const int w = between(1, 70), h = between(1, 50);
        test::Picture want(w, h, 4 * between(0, 2));
        want.FillRandom(rng);
        test::Picture got = want;
        const double reach = n % 7 == 0 ? 3.0 : 0.6;
        double quad[4][2];
        const double base[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const bool mirrored = n % 4 == 0, whole = n % 3 == 0;
        for (int k = 0; k < 4; ++k) {
            const int j = mirrored ? 3 - k : k;
            for (int a = 0; a < 2; ++a) {
                const double size = a == 0 ? w : h;
                const double v = size / 2 + base[j][a] * size * reach + uniform(-0.4, 0.4) * size;
                quad[k][a] = whole ? std::round(v) : v;
            }
        }
        const int x0 = between(-3, w - 1), y0 = between(-3, h - 1);
        const int x1 = between(x0 > 0 ? x0 : 0, w - 1), y1 = between(y0 > 0 ? y0 : 0, h - 1);
        double polygon[kClipCapacity][2];
        double scratch[kClipCapacity][2];
        std::memcpy(polygon, quad, sizeof(quad));
        const int count = ClipPolygonToRect(polygon, scratch, 4, x0, y0, x1, y1);
        const bool clockwise = QuadIsClockwise(quad);
        SmoothClippedEdges(want.data(), want.step, WarpLayout8u4, polygon, count, x0, y0, x1, y1,
                           clockwise);
        SmoothClippedEdges_avx512(got.data(), got.step, WarpLayout8u4, polygon, count, x0, y0, x1,
                                  y1, clockwise);
        ASSERT_TRUE(got.bytes == want.bytes) << "case " << n;
    }
}

} // namespace
} // namespace veltrane::ipp
