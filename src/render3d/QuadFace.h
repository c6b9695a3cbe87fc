// One textured quadrilateral in view space, and the records that locate its textures.
#pragma once

#include "render3d/Matrix4.h"
#include "render3d/Vector3D.h"

#include <array>
#include <cstdint>
#include <vector>

namespace veltrane {

struct ImageBuffer;

// A rectangle of a picture in fractions of (width - 1) and (height - 1): an edge value
// names a pixel column or row, and right and bottom are inclusive. Two rectangles that
// share an edge value therefore share that column or row. The whole picture is (0,0,1,1).
struct TextureRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// A rectangle in pixels.
struct PixelRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// How a face's back picture is laid onto its corners when the face is seen from behind.
// Any value other than the two named ones means no mirroring (the page turn passes 3).
using BackMirror = int32_t;
inline constexpr BackMirror MirrorLeftRight = 0; // back corner order 1, 0, 3, 2
inline constexpr BackMirror MirrorTopBottom = 1; // back corner order 3, 2, 1, 0

// Corners run top-left, top-right, bottom-right, bottom-left of the front picture as the
// front is seen. The face never owns, frees or changes its pictures: they belong to the
// render call and outlive every face made in it. When backImage is set it has the same
// size as frontImage (SourceRect measures both sides with the front picture's size); a
// null backImage means the back shows the front picture. Copies share the pictures.
class QuadFace {
public:
    // Four zero corners, both rectangles the whole picture, no pictures, backMirror 0.
    QuadFace();
    QuadFace(Vector3D c0, Vector3D c1, Vector3D c2, Vector3D c3, const ImageBuffer* frontImage,
             const ImageBuffer* backImage, BackMirror backMirror, TextureRect frontRect,
             TextureRect backRect);
    QuadFace(const QuadFace&) = default;
    QuadFace(QuadFace&&) = default;
    QuadFace& operator=(const QuadFace&) = default;
    QuadFace& operator=(QuadFace&&) = default;
    virtual ~QuadFace() = default;

    // The corner list then holds exactly c0, c1, c2, c3.
    void SetCorners(Vector3D c0, Vector3D c1, Vector3D c2, Vector3D c3);
    std::vector<Vector3D> Corners() const { return corners; }

    // Mean of the corners (zero vector for an empty list).
    Vector3D Centroid() const;

    // Transforms the corners in place; a face without exactly four corners is left alone.
    void Transform(const Matrix4& m);

    // The four corners through m (perspective division included); four zero vectors when
    // the face does not hold exactly four corners. The face is unchanged.
    std::array<Vector3D, 4> ProjectCorners(const Matrix4& m) const;

    // Which projected corner receives the picture's top-left, top-right, bottom-right and
    // bottom-left pixel. From the front 0, 1, 2, 3; from behind as backMirror says.
    std::array<int32_t, 4> CornerOrder(bool back) const;

    // backImage when back is true and one is set; otherwise frontImage.
    const ImageBuffer* SourceImage(bool back) const;

    // The pixels of a width x height picture that r covers, edges rounded to the nearest
    // pixel and inclusive; (0, 0, 0, 0) for a picture of no size.
    static PixelRect ToPixelRect(int32_t width, int32_t height, TextureRect r);

    // The pixels of SourceImage(back) to draw: backRect when back is true and a back
    // picture is set, else frontRect, measured with frontImage's size. (0, 0, 0, 0)
    // without corners or without a front picture.
    PixelRect SourceRect(bool back) const;

    std::vector<Vector3D> corners;
    TextureRect frontRect;
    TextureRect backRect;
    const ImageBuffer* frontImage = nullptr;
    const ImageBuffer* backImage = nullptr;
    BackMirror backMirror = MirrorLeftRight;
};

} // namespace veltrane
