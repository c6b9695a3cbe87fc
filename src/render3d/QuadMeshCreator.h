// Builders of grids and boxes of textured faces.
#pragma once

#include "render3d/QuadMesh.h"
#include "render3d/Vector3D.h"

#include <array>
#include <cstdint>
#include <vector>

namespace veltrane {

struct ImageBuffer;

// The order in which a grid lists its faces.
enum class GridOrder {
    RowByRow,   // every row left to right, rows from the top
    Serpentine, // odd rows right to left, so that consecutive faces stay neighbours
};

// What a grid covers and how it is cut. Corners run top-left, top-right, bottom-right,
// bottom-left; the bottom-right one has no effect (the grid is the parallelogram of the
// other three).
struct GridSpec {
    int32_t texWidth = 0;  // of the pictures, in pixels
    int32_t texHeight = 0; // of the pictures, in pixels
    std::array<Vector3D, 4> corners{};
    int32_t cols = 1;
    int32_t rows = 1;
    const ImageBuffer* front = nullptr;
    const ImageBuffer* back = nullptr;
    BackMirror backMirror = MirrorLeftRight;
    GridOrder order = GridOrder::RowByRow;
};

// Stateless: a render makes one on its stack and calls its builders.
//
// Every box has six faces in this order, with corner 0..3 of each face, where F0..F3 are
// the front corners (top-left, top-right, bottom-right, bottom-left) and B0..B3 the
// matching back corners:
//   0 front  F0 F1 F2 F3      3 left    B0 F0 F3 B3
//   1 right  F1 B1 B2 F2      4 top     B0 B1 F1 F0
//   2 back   B1 B0 B3 B2      5 bottom  F3 F2 B2 B3
// With the back behind the front (smaller z) every face's front side faces out of the box.
class QuadMeshCreator {
public:
    QuadMeshCreator() = default;
    virtual ~QuadMeshCreator() = default;

    // cols x rows faces covering the parallelogram c0 (top-left), c1 (top-right), c3
    // (bottom-left); c2 has no effect. Cell edges are whole pixels of a texWidth x
    // texHeight picture, the corners in space sit at the same fractions as the texture
    // edges, and neighbouring cells share their edge pixel. Faces run row by row from the
    // top, left to right; in serpentine order, odd rows run right to left. The back rectangles
    // are mirrored to suit a grid that turns over as one body. Empty unless cols >= 1,
    // rows >= 1, texWidth >= 2 and texHeight >= 2.
    QuadMesh CreateGrid(const GridSpec& grid) const;

    // A closed box on the front corners c0..c3; the back corners are (ck.x, ck.y, depth):
    // depth is a position on the z axis, not a distance from the front. Every face shows
    // the whole front picture outside and the whole back picture inside.
    QuadMesh CreateBox(Vector3D c0, Vector3D c1, Vector3D c2, Vector3D c3, double depth,
                       const ImageBuffer* frontImage, const ImageBuffer* backImage,
                       int32_t backMirror) const;

    // One six-face box per four-corner face of mesh, in mesh order (other faces are
    // skipped). Each face is pushed back along -z by the mean of its top edge and its
    // 0-2 diagonal; every side keeps the face's own rectangles and pictures.
    std::vector<QuadMesh> ExtrudeFaces(QuadMesh mesh) const;
};

} // namespace veltrane
