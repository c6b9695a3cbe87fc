/*
 * Handles the geometry and texture lookup for one quadrilateral face. The corners are either
 * transformed in place or projected into a separate array. CornerOrder and SourceImage choose
 * which picture is laid onto those corners, and how, when the face is seen from the front or from
 * behind. ToPixelRect turns a fractional TextureRect into whole inclusive pixels, and SourceRect
 * uses it for the chosen side.
 */
#include "render3d/QuadFace.h"

#include "imaging/ImageBuffer.h"
#include "render3d/MathUtil.h"

#include <cstddef>
#include <cstdint>

namespace veltrane {

namespace {
constexpr TextureRect kWholePicture{0.0, 0.0, 1.0, 1.0};
} // namespace

QuadFace::QuadFace() : corners(4), frontRect(kWholePicture), backRect(kWholePicture) {
}

QuadFace::QuadFace(Vector3D c0, Vector3D c1, Vector3D c2, Vector3D c3,
                   const ImageBuffer* frontImage, const ImageBuffer* backImage,
                   BackMirror backMirror, TextureRect frontRect, TextureRect backRect)
    : frontRect(frontRect), backRect(backRect), frontImage(frontImage), backImage(backImage),
      backMirror(backMirror) {
    // The member initialisers leave the corner list empty, so this call is what gives the face its
    // four corners.
    SetCorners(c0, c1, c2, c3);
}

void QuadFace::SetCorners(Vector3D c0, Vector3D c1, Vector3D c2, Vector3D c3) {
    corners.assign({c0, c1, c2, c3});
}

Vector3D QuadFace::Centroid() const {
    Vector3D sum;
    for (const Vector3D& corner : corners) {
        sum = sum.Add(corner);
    }
    return sum.Divide(static_cast<double>(corners.size()));
}

void QuadFace::Transform(const Matrix4& m) {
    if (corners.size() != 4) {
        return;
    }
    for (Vector3D& corner : corners) {
        corner = m.TransformPoint(corner);
    }
}

std::array<Vector3D, 4> QuadFace::ProjectCorners(const Matrix4& m) const {
    std::array<Vector3D, 4> projected{};
    if (corners.size() == 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            projected[k] = m.TransformPoint(corners[k]);
        }
    }
    return projected;
}

std::array<int32_t, 4> QuadFace::CornerOrder(bool back) const {
    if (back) {
        // A face turned half a turn about a vertical axis has its picture's top-left at
        // corner 1; about a horizontal axis, at corner 3.
        if (backMirror == MirrorLeftRight) {
            return {1, 0, 3, 2};
        }
        if (backMirror == MirrorTopBottom) {
            return {3, 2, 1, 0};
        }
    }
    return {0, 1, 2, 3};
}

const ImageBuffer* QuadFace::SourceImage(bool back) const {
    return back && backImage != nullptr ? backImage : frontImage;
}

PixelRect QuadFace::ToPixelRect(int32_t width, int32_t height, TextureRect r) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    // Edges are fractions of the last column and row rather than of the size, so an edge of 1.0
    // lands exactly on the last pixel.
    const double lastColumn = width - 1;
    const double lastRow = height - 1;
    PixelRect out;
    // For width 101 with left 0.25 and right 0.5: lastColumn is 100, x = trunc(25.5) = 25, the
    // right edge is trunc(50.5) = 50, and the width is 50 - 25 + 1 = 26 inclusive pixels.
    out.x = TruncateToInt32(lastColumn * r.left + 0.5);
    out.y = TruncateToInt32(lastRow * r.top + 0.5);
    // Subtracted in 64 bits so that a nonsense rectangle (NaN or huge edges) cannot
    // overflow.
    out.width =
        static_cast<int32_t>(int64_t{TruncateToInt32(lastColumn * r.right + 0.5)} - out.x + 1);
    out.height =
        static_cast<int32_t>(int64_t{TruncateToInt32(lastRow * r.bottom + 0.5)} - out.y + 1);
    return out;
}

PixelRect QuadFace::SourceRect(bool back) const {
    // A face without corners yields the empty rectangle even when its pictures are set.
    if (corners.empty() || frontImage == nullptr) {
        return {};
    }
    const TextureRect& rect = back && backImage != nullptr ? backRect : frontRect;
    return ToPixelRect(frontImage->width, frontImage->height, rect);
}

} // namespace veltrane
