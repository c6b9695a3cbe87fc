#include "render3d/QuadMeshCreator.h"

#include "render3d/MathUtil.h"
#include "render3d/QuadFace.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace veltrane {

namespace {

constexpr TextureRect kWholePicture{0.0, 0.0, 1.0, 1.0};

// Pixel edges [first, last] of cell `index` of `count` cells of size `cell` along a
// picture whose last pixel is `lastPixel`. The far edge is computed from this cell's
// start, not taken from the next cell, so neighbours normally share one pixel; the last
// cell always ends on the last pixel.
//
// Cells of half a pixel or less (at least twice as many cells as pixels, e.g. forty
// strips over a tiny frame) can round an edge up to lastPixel + 1, one past the picture.
// Such edges are held on the last pixel, so no texture rectangle reaches outside the
// picture and no cell's corners lie beyond the grid. Wider cells never get there.
struct PixelSpan {
    int32_t first;
    int32_t last;
};

PixelSpan CellSpan(int32_t index, int32_t count, double cell, int32_t lastPixel) {
    const double start = index * cell;
    PixelSpan span;
    span.first = std::min(TruncateToInt32(start + 0.5), lastPixel);
    span.last =
        index == count - 1 ? lastPixel : std::min(TruncateToInt32(start + cell + 0.5), lastPixel);
    return span;
}

// The back rectangle that suits a grid turning over as one body about the mirror's axis.
TextureRect GridBackRect(TextureRect front, int32_t backMirror) {
    switch (backMirror) {
    case MirrorLeftRight:
        return {1.0 - front.right, front.top, 1.0 - front.left, front.bottom};
    case MirrorTopBottom:
        return {front.left, 1.0 - front.bottom, front.right, 1.0 - front.top};
    default:
        return front;
    }
}

// The six faces of a box in their fixed order and corner pattern (see the header).
QuadMesh MakeBox(const QuadFace& front, const Vector3D (&f)[4], const Vector3D (&b)[4]) {
    QuadMesh box;
    QuadFace face = front;
    face.SetCorners(f[0], f[1], f[2], f[3]);
    box.AddFace(face);
    face.SetCorners(f[1], b[1], b[2], f[2]); // right
    box.AddFace(face);
    face.SetCorners(b[1], b[0], b[3], b[2]); // back
    box.AddFace(face);
    face.SetCorners(b[0], f[0], f[3], b[3]); // left
    box.AddFace(face);
    face.SetCorners(b[0], b[1], f[1], f[0]); // top
    box.AddFace(face);
    face.SetCorners(f[3], f[2], b[2], b[3]); // bottom
    box.AddFace(face);
    return box;
}

} // namespace

QuadMesh QuadMeshCreator::CreateGrid(const GridSpec& grid) const {
    const int32_t texWidth = grid.texWidth;
    const int32_t texHeight = grid.texHeight;
    const int32_t cols = grid.cols;
    const int32_t rows = grid.rows;
    // The bottom-right corner follows from the other three.
    const Vector3D c0 = grid.corners[0];
    const Vector3D c1 = grid.corners[1];
    const Vector3D c3 = grid.corners[3];
    QuadMesh mesh;
    if (cols < 1 || rows < 1 || texWidth < 2 || texHeight < 2) {
        return mesh;
    }
    // The grid spans the parallelogram c0 + u U + v V; the fourth corner follows from it.
    const Vector3D u = c1.Subtract(c0);
    const Vector3D v = c3.Subtract(c0);
    const auto at = [&](double fu, double fv) { return c0.Add(u.Scale(fu)).Add(v.Scale(fv)); };

    const double cellW = static_cast<double>(texWidth) / cols;
    const double cellH = static_cast<double>(texHeight) / rows;
    const int32_t lastColumn = texWidth - 1;
    const int32_t lastRow = texHeight - 1;

    mesh.faces.reserve(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
    for (int32_t r = 0; r < rows; ++r) {
        const PixelSpan py = CellSpan(r, rows, cellH, lastRow);
        const double vTop = static_cast<double>(py.first) / lastRow;
        const double vBottom = static_cast<double>(py.last) / lastRow;
        // Odd rows of a serpentine grid run backwards, so consecutive faces stay neighbours.
        const bool reversed = grid.order == GridOrder::Serpentine && (r % 2) == 1;
        for (int32_t i = 0; i < cols; ++i) {
            const int32_t k = reversed ? cols - 1 - i : i;
            const PixelSpan px = CellSpan(k, cols, cellW, lastColumn);
            const double uLeft = static_cast<double>(px.first) / lastColumn;
            const double uRight = static_cast<double>(px.last) / lastColumn;
            const TextureRect frontRect{uLeft, vTop, uRight, vBottom};
            mesh.AddFace(QuadFace(at(uLeft, vTop), at(uRight, vTop), at(uRight, vBottom),
                                  at(uLeft, vBottom), grid.front, grid.back, grid.backMirror,
                                  frontRect, GridBackRect(frontRect, grid.backMirror)));
        }
    }
    return mesh;
}

QuadMesh QuadMeshCreator::CreateBox(Vector3D c0, Vector3D c1, Vector3D c2, Vector3D c3,
                                    double depth, const ImageBuffer* frontImage,
                                    const ImageBuffer* backImage, int32_t backMirror) const {
    const Vector3D f[4] = {c0, c1, c2, c3};
    // depth is where the back lies on the z axis, whatever the front's own z.
    const Vector3D b[4] = {
        {c0.x, c0.y, depth}, {c1.x, c1.y, depth}, {c2.x, c2.y, depth}, {c3.x, c3.y, depth}};
    const QuadFace front(c0, c1, c2, c3, frontImage, backImage, backMirror, kWholePicture,
                         kWholePicture);
    return MakeBox(front, f, b);
}

std::vector<QuadMesh> QuadMeshCreator::ExtrudeFaces(QuadMesh mesh) const {
    std::vector<QuadMesh> boxes;
    for (const QuadFace& face : mesh.faces) {
        if (face.corners.size() != 4) {
            continue;
        }
        const Vector3D* c = face.corners.data();
        // Mean of the top edge and the 0-2 diagonal (not the left edge).
        const double depth = (Length(c[1].Subtract(c[0])) + Length(c[2].Subtract(c[0]))) * 0.5;
        const Vector3D f[4] = {c[0], c[1], c[2], c[3]};
        // Pushed back along -z whatever the face's orientation, not along its normal.
        Vector3D b[4];
        for (int k = 0; k < 4; ++k) {
            b[k] = {c[k].x, c[k].y, c[k].z - depth};
        }
        boxes.push_back(MakeBox(face, f, b));
    }
    return boxes;
}

} // namespace veltrane
