/*
 * Checks the three builders of QuadMeshCreator. CreateGrid cuts a quadrilateral and a texWidth x
 * texHeight picture into cols x rows faces whose edges are snapped to whole pixels. CreateBox
 * makes six faces from a front quadrilateral and the z of its back face, and ExtrudeFaces turns
 * each four-corner face of a mesh into such a box. Grid results are read back through
 * QuadFace::ToPixelRect, so the tests pin the pixel columns each cell covers as well as its
 * texture fractions and its corners in space. Box faces are checked by the normal FaceNormal gives
 * for corners 0, 3 and 1.
 */
#include "render3d/QuadMeshCreator.h"

#include "imaging/ImageBuffer.h"
#include "render3d/QuadFace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace veltrane {
namespace {

// A square from (-1,1) to (1,-1) in the z = 0 plane with y pointing up, listed top-left,
// top-right, bottom-right, bottom-left as a face's corners 0 to 3.
const Vector3D kTopLeft{-1.0, 1.0, 0.0};
const Vector3D kTopRight{1.0, 1.0, 0.0};
const Vector3D kBottomRight{1.0, -1.0, 0.0};
const Vector3D kBottomLeft{-1.0, -1.0, 0.0};

void ExpectVector(Vector3D actual, Vector3D expected) {
    EXPECT_DOUBLE_EQ(actual.x, expected.x);
    EXPECT_DOUBLE_EQ(actual.y, expected.y);
    EXPECT_DOUBLE_EQ(actual.z, expected.z);
}

void ExpectTexture(TextureRect actual, TextureRect expected) {
    EXPECT_DOUBLE_EQ(actual.left, expected.left);
    EXPECT_DOUBLE_EQ(actual.top, expected.top);
    EXPECT_DOUBLE_EQ(actual.right, expected.right);
    EXPECT_DOUBLE_EQ(actual.bottom, expected.bottom);
}

// Builds a grid over that square with no pictures; GridSpec fields left unnamed keep their
// defaults.
QuadMesh ScreenGrid(int32_t texWidth, int32_t texHeight, int32_t cols, int32_t rows,
                    int32_t backMirror = MirrorLeftRight, bool serpentine = false) {
    return QuadMeshCreator().CreateGrid(GridSpec{
        .texWidth = texWidth,
        .texHeight = texHeight,
        .corners = {kTopLeft, kTopRight, kBottomRight, kBottomLeft},
        .cols = cols,
        .rows = rows,
        .backMirror = backMirror,
        .order = serpentine ? GridOrder::Serpentine : GridOrder::RowByRow,
    });
}

// --- grid -----------------------------------------------------------------------------

TEST(CreateGridTest, DegenerateArgumentsGiveAnEmptyMesh) {
    struct Case {
        int32_t texWidth, texHeight, cols, rows;
    };
    // No columns or rows, a negative count, or a picture only one pixel wide or high gives no
    // faces; two pixels each way with one cell is enough for one face.
    const Case cases[] = {{100, 100, 0, 4}, {100, 100, 4, 0},  {1, 100, 4, 4},
                          {100, 1, 4, 4},   {100, 100, -1, 4}, {0, 0, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_TRUE(ScreenGrid(c.texWidth, c.texHeight, c.cols, c.rows).faces.empty())
            << c.texWidth << "x" << c.texHeight << " " << c.cols << "x" << c.rows;
    }
    EXPECT_EQ(ScreenGrid(2, 2, 1, 1).faces.size(), 1u);
}

TEST(CreateGridTest, OneCellCoversTheWholeArea) {
    for (const int32_t mirror : {MirrorLeftRight, MirrorTopBottom, 3}) {
        SCOPED_TRACE(mirror);
        const QuadMesh mesh = ScreenGrid(64, 48, 1, 1, mirror);
        ASSERT_EQ(mesh.faces.size(), 1u);
        const QuadFace& face = mesh.faces[0];
        ASSERT_EQ(face.corners.size(), 4u);
        ExpectVector(face.corners[0], kTopLeft);
        ExpectVector(face.corners[1], kTopRight);
        ExpectVector(face.corners[2], kBottomRight);
        ExpectVector(face.corners[3], kBottomLeft);
        // With one cell, the full rectangle mirrored in either direction is still the full
        // rectangle, so every mirror value gives 0..1 on both sides.
        ExpectTexture(face.frontRect, {0, 0, 1, 1});
        ExpectTexture(face.backRect, {0, 0, 1, 1});
        EXPECT_EQ(face.backMirror, mirror);
    }
}

TEST(CreateGridTest, FacesCarryThePicturesAndTheMirror) {
    const ImageBuffer front;
    const ImageBuffer back;
    const QuadMesh mesh = QuadMeshCreator().CreateGrid(GridSpec{
        .texWidth = 10,
        .texHeight = 10,
        .corners = {kTopLeft, kTopRight, kBottomRight, kBottomLeft},
        .cols = 2,
        .rows = 2,
        .front = &front,
        .back = &back,
        .backMirror = MirrorTopBottom,
    });
    ASSERT_EQ(mesh.faces.size(), 4u);
    for (const QuadFace& face : mesh.faces) {
        // Every face holds the same two picture pointers and the same mirror value.
        EXPECT_EQ(face.frontImage, &front);
        EXPECT_EQ(face.backImage, &back);
        EXPECT_EQ(face.backMirror, MirrorTopBottom);
    }
}

TEST(CreateGridTest, ColumnsEndOnWholePixelsAndShareTheirEdgeColumn) {
    // 100 pixels in 3 columns of 33.33: pixels 0-33, 33-67 and 67-99.
    const QuadMesh mesh = ScreenGrid(100, 10, 3, 1, MirrorLeftRight);
    ASSERT_EQ(mesh.faces.size(), 3u);
    // Fractions are pixel indices over texWidth - 1 = 99, with cell edges at trunc(k*100/3 + 0.5):
    // 33 and 67, and 100 held on 99.
    ExpectTexture(mesh.faces[0].frontRect, {0.0, 0.0, 33.0 / 99, 1.0});
    ExpectTexture(mesh.faces[1].frontRect, {33.0 / 99, 0.0, 67.0 / 99, 1.0});
    ExpectTexture(mesh.faces[2].frontRect, {67.0 / 99, 0.0, 1.0, 1.0});
    // Mirrored left-right for a grid turning over as one body.
    ExpectTexture(mesh.faces[0].backRect, {1.0 - 33.0 / 99, 0.0, 1.0, 1.0});
    // Left-right mirroring sets a back rectangle's left to 1 minus the front right, and its right
    // to 1 minus the front left.
    ExpectTexture(mesh.faces[2].backRect, {0.0, 0.0, 1.0 - 67.0 / 99, 1.0});

    const int32_t firstColumn[] = {0, 33, 67};
    // ToPixelRect turns the fractions back into columns 0-33, 33-67 and 67-99, which are 34, 35
    // and 33 pixels wide.
    const int32_t width[] = {34, 35, 33};
    for (int k = 0; k < 3; ++k) {
        const PixelRect r = QuadFace::ToPixelRect(100, 10, mesh.faces[k].frontRect);
        EXPECT_EQ(r.x, firstColumn[k]) << "column " << k;
        EXPECT_EQ(r.width, width[k]) << "column " << k;
        EXPECT_EQ(r.height, 10);
    }
}

TEST(CreateGridTest, CornersSitAtTheTextureFractions) {
    const QuadMesh mesh = ScreenGrid(100, 10, 3, 1);
    // x = -1 + 2u with u = 33/99 = 1/3 and 67/99.
    ExpectVector(mesh.faces[0].corners[1], {-1.0 / 3, 1.0, 0.0});
    ExpectVector(mesh.faces[1].corners[0], {-1.0 / 3, 1.0, 0.0});
    // 67/99 gives x = -1 + 134/99 = 35/99, so cell 1's bottom-right corner and cell 2's
    // bottom-left corner are the same point.
    ExpectVector(mesh.faces[1].corners[2], {35.0 / 99, -1.0, 0.0});
    ExpectVector(mesh.faces[2].corners[3], {35.0 / 99, -1.0, 0.0});
}

TEST(CreateGridTest, ThinStripsStillEndOnWholeRows) {
    // 50 rows of pixels in 40 strips of 1.25: edges trunc(1.25 r + 0.5) and
    // trunc(1.25 r + 1.75), the last strip ending on row 49.
    const QuadMesh mesh = ScreenGrid(10, 50, 1, 40);
    ASSERT_EQ(mesh.faces.size(), 40u);
    struct Row {
        int index, y, height;
    };
    // Strip 1 runs from trunc(1.75) = 1 to trunc(3.0) = 3, three rows; strip 39 would end at
    // trunc(50.5) = 50 and is held on row 49, leaving one row.
    const Row rows[] = {{0, 0, 2}, {1, 1, 3}, {2, 3, 2}, {3, 4, 2}, {39, 49, 1}};
    for (const Row& row : rows) {
        const PixelRect r = QuadFace::ToPixelRect(10, 50, mesh.faces[row.index].frontRect);
        EXPECT_EQ(r.y, row.y) << "strip " << row.index;
        EXPECT_EQ(r.height, row.height) << "strip " << row.index;
    }
    // Strip 38 runs from trunc(48) = 48 to trunc(49.25) = 49.
    const PixelRect r38 = QuadFace::ToPixelRect(10, 50, mesh.faces[38].frontRect);
    EXPECT_EQ(r38.y, 48);
    EXPECT_EQ(r38.y + r38.height - 1, 49);
}

TEST(CreateGridTest, NeighbouringCellsShareOnePixelAndTheLastEndsOnTheLastPixel) {
    const int32_t sizes[] = {2, 3, 7, 50, 99, 100, 101, 333, 720, 1920};
    const int32_t counts[] = {1, 2, 3, 7, 10, 16, 40, 60};
    for (const int32_t size : sizes) {
        for (const int32_t count : counts) {
            SCOPED_TRACE(testing::Message() << size << " pixels in " << count);
            // Height 2 is the smallest picture height that still gives faces.
            const QuadMesh mesh = ScreenGrid(size, 2, count, 1);
            ASSERT_EQ(mesh.faces.size(), static_cast<std::size_t>(count));
            // Starting from 0, the checks below pin the first cell to column 0 or 1.
            int32_t previousLast = 0;
            for (int32_t k = 0; k < count; ++k) {
                const PixelRect r = QuadFace::ToPixelRect(size, 2, mesh.faces[k].frontRect);
                const int32_t last = r.x + r.width - 1;
                // Shared edge column, or (rounding) the very next one: never a gap, and
                // never a column outside the picture.
                EXPECT_GE(r.x, previousLast) << "cell " << k;
                EXPECT_LE(last, size - 1) << "cell " << k;
                EXPECT_LE(r.x, previousLast + 1) << "cell " << k;
                // A cell never comes out narrower than one pixel, even with more cells than
                // pixels, as with 2 pixels in 60 cells.
                EXPECT_GE(last, r.x) << "cell " << k;
                previousLast = last;
            }
            EXPECT_EQ(previousLast, size - 1);
        }
    }
}

TEST(CreateGridTest, EachCellComputesItsOwnFarEdge) {
    // 7 pixels in 40 cells of 0.175: cell 19 ends at trunc(19 * 0.175 + 0.175 + 0.5),
    // which rounds to 3.9999999999999996 -> 3, while cell 20 starts at
    // trunc(20 * 0.175 + 0.5) = 4. The two cells touch instead of sharing a column.
    const QuadMesh mesh = ScreenGrid(7, 2, 40, 1);
    const PixelRect r19 = QuadFace::ToPixelRect(7, 2, mesh.faces[19].frontRect);
    const PixelRect r20 = QuadFace::ToPixelRect(7, 2, mesh.faces[20].frontRect);
    // Columns 3 and 4 touch with no gap, which the previousLast + 1 bound in the test above
    // allows.
    EXPECT_EQ(r19.x + r19.width - 1, 3);
    EXPECT_EQ(r20.x, 4);
}

TEST(CreateGridTest, MoreCellsThanPixelsGiveZeroWidthCells) {
    // 2 pixels in 3 columns of 0.67: pixels 0-1, 1-1 and 1-1.
    const QuadMesh mesh = ScreenGrid(2, 2, 3, 1);
    ASSERT_EQ(mesh.faces.size(), 3u);
    // Cell 0 ends at trunc(1.17) = 1, cell 1 spans trunc(1.17) to trunc(1.83), both 1, and cell 2
    // ends at trunc(2.5) = 2, held on 1; over texWidth - 1 = 1 these become fractions 0 and 1.
    ExpectTexture(mesh.faces[0].frontRect, {0.0, 0.0, 1.0, 1.0});
    ExpectTexture(mesh.faces[1].frontRect, {1.0, 0.0, 1.0, 1.0});
    ExpectTexture(mesh.faces[2].frontRect, {1.0, 0.0, 1.0, 1.0});
    // Its top-left and top-right corners both sit at x = -1 + 2*1 = 1, so the face has no width in
    // space.
    EXPECT_DOUBLE_EQ(mesh.faces[1].corners[0].x, 1.0);
    EXPECT_DOUBLE_EQ(mesh.faces[1].corners[1].x, 1.0);
}

TEST(CreateGridTest, CellsOfHalfAPixelOrLessStayInsideThePicture) {
    // 2 pixels in 4 columns of 0.5: cell 2 would end on trunc(1.0 + 0.5 + 0.5) = 2 and
    // cell 3 start there, one past the last pixel; both are held on pixel 1.
    const QuadMesh mesh = ScreenGrid(2, 2, 4, 1);
    ASSERT_EQ(mesh.faces.size(), 4u);
    ExpectTexture(mesh.faces[0].frontRect, {0.0, 0.0, 1.0, 1.0});
    ExpectTexture(mesh.faces[1].frontRect, {1.0, 0.0, 1.0, 1.0});
    ExpectTexture(mesh.faces[2].frontRect, {1.0, 0.0, 1.0, 1.0});
    ExpectTexture(mesh.faces[3].frontRect, {1.0, 0.0, 1.0, 1.0});
    // The cells' corners stay on the grid's right edge instead of beyond it.
    EXPECT_DOUBLE_EQ(mesh.faces[3].corners[0].x, 1.0);
    EXPECT_DOUBLE_EQ(mesh.faces[2].corners[1].x, 1.0);
    // Even a texture rectangle with no width maps to one whole pixel: x = trunc(1 + 0.5) = 1, and
    // width = 1 - 1 + 1.
    const PixelRect r = QuadFace::ToPixelRect(2, 2, mesh.faces[3].frontRect);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.width, 1);
}

TEST(CreateGridTest, TopBottomMirrorFlipsTheRowsOfTheBackRects) {
    // 5 rows of pixels in 2 strips of 2.5: rows 0-3 and 3-4 of 4.
    const QuadMesh mesh = ScreenGrid(10, 5, 1, 2, MirrorTopBottom);
    ExpectTexture(mesh.faces[0].frontRect, {0.0, 0.0, 1.0, 0.75});
    // Top-bottom mirroring sets a back rectangle's top to 1 minus the front bottom, and its bottom
    // to 1 minus the front top, so 0.75 becomes 0.25.
    ExpectTexture(mesh.faces[0].backRect, {0.0, 0.25, 1.0, 1.0});
    ExpectTexture(mesh.faces[1].frontRect, {0.0, 0.75, 1.0, 1.0});
    ExpectTexture(mesh.faces[1].backRect, {0.0, 0.0, 1.0, 0.25});

    const QuadMesh unmirrored = ScreenGrid(10, 5, 1, 2, 3);
    // Mirror value 3 leaves the back rectangle equal to the front one.
    ExpectTexture(unmirrored.faces[1].backRect, {0.0, 0.75, 1.0, 1.0});
}

// Column and row of a face of a 7 x 5 picture cut in 3 x 2: columns start at pixels 0, 2
// and 5, rows at 0 and 3.
struct Cell {
    int row, column;
};

// Maps a face to its cell by the pixel where ToPixelRect starts it; any other start gives -1,
// which matches no expected cell.
Cell CellOf(const QuadFace& face) {
    const PixelRect r = QuadFace::ToPixelRect(7, 5, face.frontRect);
    const int column = r.x == 0 ? 0 : r.x == 2 ? 1 : r.x == 5 ? 2 : -1;
    const int row = r.y == 0 ? 0 : r.y == 3 ? 1 : -1;
    return {row, column};
}

TEST(CreateGridTest, FaceOrderIsRowByRowAndSerpentineReversesOddRows) {
    struct Case {
        bool serpentine;
        Cell order[6];
    };
    // Serpentine keeps row 0 left to right and visits row 1 from column 2 back to column 0.
    const Case cases[] = {
        {false, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
        {true, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        const QuadMesh mesh = ScreenGrid(7, 5, 3, 2, MirrorLeftRight, c.serpentine);
        ASSERT_EQ(mesh.faces.size(), 6u);
        for (int f = 0; f < 6; ++f) {
            const Cell cell = CellOf(mesh.faces[f]);
            EXPECT_EQ(cell.row, c.order[f].row) << "serpentine " << c.serpentine << " face " << f;
            EXPECT_EQ(cell.column, c.order[f].column)
                << "serpentine " << c.serpentine << " face " << f;
        }
    }
    // A reversed cell is still laid out left to right: corner 0 is its top-left.
    const QuadMesh serpentine = ScreenGrid(7, 5, 3, 2, MirrorLeftRight, true);
    // Face 3 of the serpentine grid is cell (1,2); its corner 0 lies left of corner 1 and above
    // corner 3, as in any other cell.
    EXPECT_LT(serpentine.faces[3].corners[0].x, serpentine.faces[3].corners[1].x);
    EXPECT_GT(serpentine.faces[3].corners[0].y, serpentine.faces[3].corners[3].y);
}

TEST(CreateGridTest, SpansTheParallelogramOfThreeCornersAndIgnoresTheFourth) {
    const Vector3D c0{0.0, 0.0, 0.0};
    const Vector3D c1{4.0, 0.0, 0.0};
    const Vector3D c3{1.0, -2.0, 2.0};
    // Only corner 2 and the cell count vary; the other three corners and the 9 x 9 picture stay
    // fixed.
    const auto grid9 = [&](Vector3D c2, int32_t cells) {
        return QuadMeshCreator().CreateGrid(GridSpec{
            .texWidth = 9,
            .texHeight = 9,
            .corners = {c0, c1, c2, c3},
            .cols = cells,
            .rows = cells,
        });
    };
    const QuadMesh a = grid9({5.0, -2.0, 2.0}, 1);
    const QuadMesh b = grid9({100.0, 7.0, -3.0}, 1);
    ExpectVector(a.faces[0].corners[2], {5.0, -2.0, 2.0});
    // Any corner 2 gives the same face, because cells span c0 + u(c1 - c0) + v(c3 - c0), whose far
    // corner is c1 + c3 - c0 = (5,-2,2).
    ExpectVector(b.faces[0].corners[2], {5.0, -2.0, 2.0});
    // Cells of a 2 x 2 grid over 9 pixels (4.5 each: edges 0, 5 and 8 of 8) meet at
    // u = v = 0.625, not at the middle.
    const QuadMesh grid = grid9({}, 2);
    // u = v = 5/8 gives 0.625*(4,0,0) + 0.625*(1,-2,2) = (3.125, -1.25, 1.25).
    ExpectVector(grid.faces[0].corners[2], {3.125, -1.25, 1.25});
    ExpectVector(grid.faces[3].corners[0], {3.125, -1.25, 1.25});
}

// --- boxes ----------------------------------------------------------------------------

TEST(CreateBoxTest, FacesRunInTheFixedOrderAndFaceOutwards) {
    const ImageBuffer front;
    const ImageBuffer back;
    // Arguments are the four front corners, the z of the back face, the front picture, the back
    // picture and the back mirror.
    const QuadMesh box = QuadMeshCreator().CreateBox(kTopLeft, kTopRight, kBottomRight, kBottomLeft,
                                                     -2.0, &front, &back, 1);
    ASSERT_EQ(box.faces.size(), 6u);
    // The back face runs top-left, top-right, bottom-right, bottom-left seen from behind.
    const QuadFace& backFace = box.faces[2];
    ExpectVector(backFace.corners[0], {1.0, 1.0, -2.0});
    ExpectVector(backFace.corners[1], {-1.0, 1.0, -2.0});
    ExpectVector(backFace.corners[2], {-1.0, -1.0, -2.0});
    ExpectVector(backFace.corners[3], {1.0, -1.0, -2.0});

    // The facing test's normal (corners 0, 3, 1) points out of the box on every side.
    const Vector3D outward[6] = {{0, 0, 1},  {1, 0, 0}, {0, 0, -1},
                                 {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    // Faces run front, right, back, left, top, bottom, and each normal here comes out with unit
    // length.
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        const QuadFace& face = box.faces[f];
        ExpectVector(FaceNormal(face.corners[0], face.corners[3], face.corners[1]), outward[f]);
        ExpectTexture(face.frontRect, {0, 0, 1, 1});
        ExpectTexture(face.backRect, {0, 0, 1, 1});
        EXPECT_EQ(face.frontImage, &front);
        EXPECT_EQ(face.backImage, &back);
        EXPECT_EQ(face.backMirror, 1);
    }
    // The front face is the front quadrilateral itself.
    ExpectVector(box.faces[0].corners[0], kTopLeft);
    ExpectVector(box.faces[0].corners[2], kBottomRight);
    // Right side: F1, B1, B2, F2.
    ExpectVector(box.faces[1].corners[1], {1.0, 1.0, -2.0});
    ExpectVector(box.faces[1].corners[3], kBottomRight);
}

TEST(CreateBoxTest, DepthIsAPositionOnTheZAxis) {
    const Vector3D c0{-1.0, 1.0, 1.0};
    const Vector3D c1{1.0, 1.0, 1.0};
    const Vector3D c2{1.0, -1.0, 1.0};
    const Vector3D c3{-1.0, -1.0, 1.0};
    const QuadMesh box = QuadMeshCreator().CreateBox(c0, c1, c2, c3, -2.0, nullptr, nullptr, 0);
    for (const Vector3D& corner : box.faces[2].corners) {
        EXPECT_EQ(corner.z, -2.0); // three units behind the front, not two
    }
    for (const Vector3D& corner : box.faces[0].corners) {
        EXPECT_EQ(corner.z, 1.0);
    }
}

TEST(CreateBoxTest, ZeroDepthStillGivesSixFaces) {
    const QuadMesh box = QuadMeshCreator().CreateBox(kTopLeft, kTopRight, kBottomRight, kBottomLeft,
                                                     0.0, nullptr, nullptr, 0);
    ASSERT_EQ(box.faces.size(), 6u);
    for (const int side : {1, 3, 4, 5}) {
        const QuadFace& face = box.faces[side];
        // With zero depth the four sides collapse onto lines, and FaceNormal gives the zero vector
        // for them.
        ExpectVector(FaceNormal(face.corners[0], face.corners[3], face.corners[1]), {0, 0, 0});
    }
    // The back face's corner 0 is B1, which at depth 0 coincides with the front's top-right
    // corner.
    ExpectVector(box.faces[2].corners[0], kTopRight);
}

TEST(ExtrudeFacesTest, PushesEachCellBackByTheMeanOfTopEdgeAndDiagonal) {
    QuadFace face;
    face.SetCorners({0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {0, -1, 0});
    face.frontRect = {0.25, 0.5, 0.5, 0.75};
    face.backRect = {0.5, 0.5, 0.75, 0.75};
    QuadMesh mesh;
    mesh.AddFace(face);

    // The depth averages the top edge, corner 0 to 1 with length 1, and the diagonal, corner 0 to
    // 2 with length sqrt 2.
    const std::vector<QuadMesh> boxes = QuadMeshCreator().ExtrudeFaces(mesh);
    ASSERT_EQ(boxes.size(), 1u);
    const QuadMesh& box = boxes[0];
    ASSERT_EQ(box.faces.size(), 6u);
    const double d = 1.2071067811865475; // (1 + sqrt 2) / 2
    // Back face B1, B0, B3, B2.
    ExpectVector(box.faces[2].corners[1], {0.0, 0.0, -d});
    ExpectVector(box.faces[2].corners[0], {1.0, 0.0, -d});
    ExpectVector(box.faces[2].corners[2], {0.0, -1.0, -d});
    // Face 0 is the cell itself.
    for (int k = 0; k < 4; ++k) {
        ExpectVector(box.faces[0].corners[k], face.corners[k]);
    }
    // Every side shows the cell's own part of the pictures.
    for (const QuadFace& side : box.faces) {
        ExpectTexture(side.frontRect, face.frontRect);
        ExpectTexture(side.backRect, face.backRect);
    }
}

TEST(ExtrudeFacesTest, TiltedFacesArePushedAlongMinusZOnly) {
    QuadFace face;
    face.SetCorners({0, 0, 0}, {1, 0, 1}, {1, -1, 1}, {0, -1, 0});
    QuadMesh mesh;
    mesh.AddFace(face);
    const std::vector<QuadMesh> boxes = QuadMeshCreator().ExtrudeFaces(mesh);
    ASSERT_EQ(boxes.size(), 1u);
    const double d = (std::sqrt(2.0) + std::sqrt(3.0)) / 2; // top edge sqrt 2, diagonal sqrt 3
    // Top face B0, B1, F1, F0.
    ExpectVector(boxes[0].faces[4].corners[0], {0.0, 0.0, -d});
    // Corner 1 at z = 1 moves to 1 - d: every corner drops by the same d along z, not along the
    // tilted face's normal.
    ExpectVector(boxes[0].faces[4].corners[1], {1.0, 0.0, 1.0 - d});
}

TEST(ExtrudeFacesTest, OneBoxPerFourCornerFaceInOrder) {
    // A mesh with no faces gives an empty list of boxes.
    EXPECT_TRUE(QuadMeshCreator().ExtrudeFaces(QuadMesh()).empty());

    QuadMesh mesh;
    for (int i = 0; i < 3; ++i) {
        QuadFace face;
        face.SetCorners({i + 0.0, 0, 0}, {i + 1.0, 0, 0}, {i + 1.0, -1, 0}, {i + 0.0, -1, 0});
        face.frontRect.left = 0.1 * i;
        mesh.AddFace(face);
    }
    mesh.faces[1].corners.pop_back(); // skipped without a trace
    const std::vector<QuadMesh> boxes = QuadMeshCreator().ExtrudeFaces(mesh);
    // Faces 0 and 2 give the two boxes in their original order, told apart by frontRect.left
    // values 0 and 0.2; 0.1 * 2 is computed the same way as when stored, so exact equality holds.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].faces[0].frontRect.left, 0.0);
    EXPECT_EQ(boxes[1].faces[0].frontRect.left, 0.1 * 2);
    EXPECT_EQ(boxes[1].faces.size(), 6u);
}

} // namespace
} // namespace veltrane
