/*
 * Checks QuadFace against fixed expected values. A QuadFace is a face of four 3D corners with
 * non-owning pointers to a front and a back picture and a texture rectangle for each side. The
 * tests cover its stored state, the helpers that average, move or project the corners under a
 * Matrix4, and the corner order used when the face is seen from behind. They also cover how a
 * side's texture fractions become a pixel rectangle of the picture that side shows. Pictures are
 * bare ImageBuffer values carrying only a size, and every test builds its own face, so nothing
 * carries over between tests.
 */
#include "render3d/QuadFace.h"

#include "imaging/ImageBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace veltrane {
namespace {

// Compares within a few units in the last place, so vectors that went through matrix arithmetic
// can still match exact literals.
void ExpectVector(Vector3D actual, Vector3D expected) {
    EXPECT_DOUBLE_EQ(actual.x, expected.x);
    EXPECT_DOUBLE_EQ(actual.y, expected.y);
    EXPECT_DOUBLE_EQ(actual.z, expected.z);
}

// Pixel rectangles are whole numbers, so every field must match exactly.
void ExpectRect(PixelRect actual, PixelRect expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
}

ImageBuffer SizedImage(int width, int height) {
    ImageBuffer image; // only the size matters to a face
    image.width = width;
    image.height = height;
    return image;
}

TEST(QuadFaceTest, DefaultFaceHasFourZeroCornersAndWholePictureRects) {
    const QuadFace face;
    ASSERT_EQ(face.corners.size(), 4u);
    ExpectVector(face.Centroid(), {0.0, 0.0, 0.0});
    EXPECT_EQ(face.frontRect.right, 1.0);
    EXPECT_EQ(face.frontRect.bottom, 1.0);
    EXPECT_EQ(face.backRect.left, 0.0);
    EXPECT_EQ(face.backRect.bottom, 1.0);
    EXPECT_EQ(face.frontImage, nullptr);
    EXPECT_EQ(face.backImage, nullptr);
    EXPECT_EQ(face.backMirror, MirrorLeftRight);
    ExpectRect(face.SourceRect(false), {0, 0, 0, 0}); // no front picture
    // The back side gives the same empty rectangle, because both sides are measured against the
    // front picture, which is absent here.
    ExpectRect(face.SourceRect(true), {0, 0, 0, 0});
    // A default face mirrors left-right, which from behind swaps corner 0 with 1 and corner 3 with
    // 2.
    EXPECT_EQ(face.CornerOrder(true), (std::array<int32_t, 4>{1, 0, 3, 2}));
}

TEST(QuadFaceTest, ConstructorStoresEveryArgument) {
    const ImageBuffer front = SizedImage(4, 4);
    const ImageBuffer back = SizedImage(4, 4);
    // Argument order is four corners, front picture, back picture, back mirror, front rectangle,
    // back rectangle; rectangles are given as left, top, right, bottom.
    const QuadFace face({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, &front, &back,
                        MirrorTopBottom, {0.1, 0.2, 0.3, 0.4}, {0.5, 0.6, 0.7, 0.8});
    ASSERT_EQ(face.corners.size(), 4u);
    ExpectVector(face.corners[0], {1, 2, 3});
    ExpectVector(face.corners[3], {10, 11, 12});
    EXPECT_EQ(face.frontImage, &front);
    EXPECT_EQ(face.backImage, &back);
    EXPECT_EQ(face.backMirror, MirrorTopBottom);
    EXPECT_EQ(face.frontRect.left, 0.1);
    EXPECT_EQ(face.frontRect.bottom, 0.4);
    EXPECT_EQ(face.backRect.left, 0.5);
    EXPECT_EQ(face.backRect.bottom, 0.8);
}

TEST(QuadFaceTest, SetCornersReplacesTheWholeList) {
    QuadFace face;
    face.corners.resize(7);
    face.SetCorners({1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0});
    ASSERT_EQ(face.corners.size(), 4u);
    EXPECT_EQ(face.corners[1].x, 2.0);
    // Corners() hands back a copy, so the later edit of corner 1 leaves the copy at 2.
    const std::vector<Vector3D> copy = face.Corners();
    face.corners[1].x = 9.0;
    EXPECT_EQ(copy[1].x, 2.0);
}

TEST(QuadFaceTest, CentroidIsTheMeanOfTheCorners) {
    QuadFace face;
    face.SetCorners({0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 4});
    // Mean of x (0+2+2+0)/4, of y (0+0+2+2)/4 and of z (0+0+0+4)/4, each 1.
    ExpectVector(face.Centroid(), {1.0, 1.0, 1.0});
    face.corners.clear();
    // With no corners the centroid is the zero vector rather than a division by zero.
    ExpectVector(face.Centroid(), {0.0, 0.0, 0.0});
}

TEST(QuadFaceTest, TransformAndProjectionNeedExactlyFourCorners) {
    Matrix4 move;
    move.SetTranslation(1.0, 2.0, 3.0);

    QuadFace face;
    face.SetCorners({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    const std::array<Vector3D, 4> projected = face.ProjectCorners(move);
    // Corner 2 at (1,1,0) moved by (1,2,3) lands on (2,3,3).
    ExpectVector(projected[2], {2.0, 3.0, 3.0});
    ExpectVector(face.corners[2], {1.0, 1.0, 0.0}); // projection leaves the face alone
    face.Transform(move);
    ExpectVector(face.corners[2], {2.0, 3.0, 3.0});

    QuadFace three;
    three.corners = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    // A face with three corners is left as it is, and its projection is four zero vectors.
    three.Transform(move);
    ExpectVector(three.corners[0], {1, 1, 1});
    for (const Vector3D& p : three.ProjectCorners(move)) {
        ExpectVector(p, {0.0, 0.0, 0.0});
    }
}

TEST(QuadFaceTest, CornerOrderFollowsTheBackMirrorOnlyFromBehind) {
    struct Case {
        int32_t mirror;
        bool back;
        std::array<int32_t, 4> order;
    };
    // Left-right swaps the columns of corners and top-bottom reverses all four, while mirror value
    // 3, -1 or any view from the front keeps 0, 1, 2, 3.
    const Case cases[] = {
        {MirrorLeftRight, true, {1, 0, 3, 2}},
        {MirrorTopBottom, true, {3, 2, 1, 0}},
        {3, true, {0, 1, 2, 3}},
        {-1, true, {0, 1, 2, 3}},
        {MirrorLeftRight, false, {0, 1, 2, 3}},
        {MirrorTopBottom, false, {0, 1, 2, 3}},
        {3, false, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        QuadFace face;
        face.backMirror = c.mirror;
        EXPECT_EQ(face.CornerOrder(c.back), c.order) << "mirror " << c.mirror << " back " << c.back;
    }
}

TEST(QuadFaceTest, ToPixelRectRoundsInclusiveEdges) {
    struct Case {
        int32_t width, height;
        TextureRect r;
        PixelRect expected;
    };
    // The expected values follow x = trunc(left*(width-1)+0.5) and last column =
    // trunc(right*(width-1)+0.5), with width = last - x + 1, and likewise for rows; a zero or
    // negative size gives the empty rectangle.
    const Case cases[] = {
        {100, 50, {0, 0, 1, 1}, {0, 0, 100, 50}},
        {100, 50, {0.5, 0, 1, 1}, {50, 0, 50, 50}},       // 49.5 + 0.5 = 50
        {100, 50, {0, 0, 0.5, 1}, {0, 0, 51, 50}},        // shares column 50 with the other half
        {10, 10, {0.25, 0.25, 0.75, 0.75}, {2, 2, 6, 6}}, // 2.75 -> 2, 7.25 -> 7
        {1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {0, 50, {0, 0, 1, 1}, {0, 0, 0, 0}},
        {100, -1, {0, 0, 1, 1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Labels each failure with the picture size, since ExpectRect does not say which case
        // failed.
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ExpectRect(QuadFace::ToPixelRect(c.width, c.height, c.r), c.expected);
    }
}

TEST(QuadFaceTest, SourceRectAndImageChooseTheSameSide) {
    const ImageBuffer front = SizedImage(100, 50);
    const ImageBuffer back = SizedImage(100, 50);
    QuadFace face({-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, &front, &back, MirrorLeftRight,
                  {0, 0, 0.5, 1}, {0.5, 0, 1, 1});
    EXPECT_EQ(face.SourceImage(false), &front);
    EXPECT_EQ(face.SourceImage(true), &back);
    ExpectRect(face.SourceRect(false), {0, 0, 51, 50});
    // The back rectangle {0.5,0,1,1} covers columns 50 to 99 of the 100-pixel picture.
    ExpectRect(face.SourceRect(true), {50, 0, 50, 50});

    // Without a back picture the back shows the front picture cut by the front rectangle.
    face.backImage = nullptr;
    EXPECT_EQ(face.SourceImage(true), &front);
    ExpectRect(face.SourceRect(true), {0, 0, 51, 50});

    // Without a front picture there is nothing to cut, back picture or not.
    face.backImage = &back;
    face.frontImage = nullptr;
    ExpectRect(face.SourceRect(true), {0, 0, 0, 0});
    ExpectRect(face.SourceRect(false), {0, 0, 0, 0});

    // Without corners neither.
    face.frontImage = &front;
    face.corners.clear();
    ExpectRect(face.SourceRect(false), {0, 0, 0, 0});
}

TEST(QuadFaceTest, SourceRectMeasuresBothSidesWithTheFrontPicture) {
    const ImageBuffer front = SizedImage(100, 50);
    const ImageBuffer back = SizedImage(10, 10);
    const QuadFace face({}, {}, {}, {}, &front, &back, 3, {0, 0, 1, 1}, {0.5, 0, 1, 1});
    // The 10 x 10 back picture plays no part: {0.5,0,1,1} is cut from the 100 x 50 front picture.
    ExpectRect(face.SourceRect(true), {50, 0, 50, 50});
}

TEST(QuadFaceTest, CopiesOwnTheirCornersAndSharePictures) {
    const ImageBuffer front = SizedImage(8, 8);
    QuadFace face;
    face.frontImage = &front;
    // The copy gets its own corner vector while both faces point at the same front ImageBuffer.
    QuadFace copy = face;
    copy.corners[0].x = 5.0;
    EXPECT_EQ(face.corners[0].x, 0.0);
    EXPECT_EQ(copy.frontImage, &front);
}

} // namespace
} // namespace veltrane
