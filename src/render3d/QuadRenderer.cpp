#include "render3d/QuadRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <new>
#include <utility>

#include "imaging/ImageOps.h"
#include "imaging/MemoryAllocator.h"
#include "render3d/FaceScratch.h"
#include "render3d/Light3D.h"
#include "render3d/MathUtil.h"
#include "render3d/PREffect.h"
#include "render3d/QuadMesh.h"
#include "render3d/RenderTarget.h"

namespace veltrane {
namespace {

constexpr uint32_t kColourMask = 0x00FFFFFFu;
constexpr uint32_t kNotFound = 0xFFFFFFFFu;

// True when all four corners lie beyond the same side of a W x H frame. The comparisons
// are strict and against W and H (not W-1, H-1): a corner exactly on x = W or y = H counts
// as inside. A NaN corner counts as inside on both axes and is left to the warp to refuse.
bool LiesOffFrame(const double quad[4][2], int32_t width, int32_t height) {
    int horizontal = 0;
    int vertical = 0;
    for (int k = 0; k < 4; ++k) {
        const double x = quad[k][0];
        const double y = quad[k][1];
        horizontal += (x < 0.0) ? -1 : (x > width ? 1 : 0);
        vertical += (y < 0.0) ? -1 : (y > height ? 1 : 0);
    }
    return horizontal == -4 || horizontal == 4 || vertical == -4 || vertical == 4;
}

// A source rectangle must lie within its picture; otherwise the copy would leave part of
// the scratch image unwritten and the warp would show whatever memory held. The picture
// must hold 4-byte pixels: the copy finds the rectangle's first column by the picture's
// own pixel size but moves 4-byte pixels, so a host frame that declares, say, 8 bytes per
// pixel would be read past the end of its rows.
bool RectInside(const PixelRect& rect, const ImageBuffer& image) {
    return image.bytesPerPixel == 4 && rect.x >= 0 && rect.y >= 0 && rect.width >= 1 &&
           rect.height >= 1 && rect.width <= image.width - rect.x &&
           rect.height <= image.height - rect.y;
}

// Whether the bytes of two images' rows (first pixel to the end of the last row's pixels)
// share any address.
bool Overlaps(const ImageBuffer& a, const ImageBuffer& b) {
    if (a.data == nullptr || b.data == nullptr || a.height < 1 || b.height < 1) {
        return false;
    }
    const auto end = [](const ImageBuffer& image) {
        return reinterpret_cast<uintptr_t>(image.data) +
               static_cast<uintptr_t>(image.height - 1) * static_cast<uintptr_t>(image.rowBytes) +
               static_cast<uintptr_t>(image.width) * 4;
    };
    return reinterpret_cast<uintptr_t>(a.data) < end(b) &&
           reinterpret_cast<uintptr_t>(b.data) < end(a);
}

// A face drawn at an eighth of its picture's area or less: darkening the whole picture
// rectangle would cost more than darkening each pixel the warp reads as it reads it. The
// drawn area is the quad's (shoelace formula), at most the frame's.
constexpr double kMinifiedRatio = 8.0;

bool IsMinified(const double quad[4][2], const PixelRect& rect, const RenderTarget& target) {
    double twiceArea = 0.0;
    for (int k = 0; k < 4; ++k) {
        const double* a = quad[k];
        const double* b = quad[(k + 1) % 4];
        twiceArea += a[0] * b[1] - b[0] * a[1];
    }
    const double frame = double(target.width) * double(target.height);
    const double drawn = std::min(std::fabs(twiceArea) / 2.0, frame);
    return double(rect.width) * double(rect.height) >= kMinifiedRatio * drawn;
}

// A view of `rect` of a picture with 4-byte pixels; the rectangle lies within it.
ImageBuffer SubImage(const ImageBuffer& image, const PixelRect& rect) {
    ImageBuffer view;
    view.Wrap(image.Row(rect.y) + 4 * static_cast<ptrdiff_t>(rect.x), rect.width, rect.height,
              image.rowBytes, 4, image.format);
    return view;
}

} // namespace

QuadRenderer::QuadRenderer() {
    worldMatrix.SetIdentity();
    viewMatrix.SetIdentity();
    combinedMatrix.SetIdentity();
}

QuadRenderer::~QuadRenderer() {
    if (target != nullptr) {
        target->image.Free(); // a view: frees nothing
        delete target;
        target = nullptr;
    }
    // Post-effects belong to the renderer; a render that never reached its clean-up
    // must not leak them.
    ClearPostEffects();
}

bool QuadRenderer::SetTarget(ImageBuffer image) {
    // The record only ever shows someone else's pixels; nothing released through it, nor
    // through this by-value copy, may free them.
    image.owned = false;
    if (target == nullptr) {
        target = new (std::nothrow) RenderTarget();
        if (target == nullptr) {
            return false;
        }
    }
    target->aspect = 1.0;
    target->width = 0;
    target->height = 0;
    target->image = image;
    if (image.data == nullptr) {
        return false;
    }
    target->width = image.width;
    target->height = image.height;
    return true;
}

void QuadRenderer::SetWorldMatrix(Matrix4 m) {
    worldMatrix = m;
    combinedMatrix = worldMatrix.PreMultiply(viewMatrix);
}

void QuadRenderer::SetViewMatrix(Matrix4 m) {
    viewMatrix = m;
    combinedMatrix = worldMatrix.PreMultiply(viewMatrix);
}

PixelPoint QuadRenderer::ViewToPixel(Vector3D p) const {
    if (target == nullptr) {
        return {};
    }
    const double halfWidth = (target->width - 1) / 2.0;
    const double halfHeight = (target->height - 1) / 2.0;
    return {halfWidth + (halfWidth * p.x) / target->aspect, halfHeight - halfHeight * p.y};
}

void QuadRenderer::FillBackground(uint32_t colour, bool clearAlpha) {
    if (target == nullptr) {
        return;
    }
    target->Fill(colour & kColourMask, clearAlpha);
}

void QuadRenderer::DrawBackground(ImageBuffer image, uint32_t colour) {
    image.owned = false; // a view; see SetTarget
    if (target == nullptr) {
        return;
    }
    target->DrawImage(image, colour & kColourMask);
}

void QuadRenderer::ScaleBrightness(ImageBuffer* image, double factor) {
    if (image == nullptr || image->data == nullptr) {
        return;
    }
    BrightnessTable brightness;
    const ipp::ColourMap& map = brightness.For(factor);
    const int32_t width = image->width > 0 ? image->width : 0;
    const size_t step = static_cast<size_t>(image->rowPixels) * 4;
    if (image->format != 2) {
        // Rows rowPixels x 4 bytes apart, as the step is defined; the map refuses a step
        // shorter than a row of 4-byte pixels, and such a record takes the loop below.
        ImageBuffer rows;
        rows.Wrap(image->data, width, image->height, static_cast<int>(step), 4, image->format);
        if (ImageOps().MapColour(&rows, &rows, map)) {
            return;
        }
    }
    const bool firstByteOnly = image->format == kFormatFirstByte;
    for (int32_t y = 0; y < image->height; ++y) {
        unsigned char* p = image->data + step * static_cast<size_t>(y);
        unsigned char* const end = p + 4 * static_cast<size_t>(width);
        for (; p < end; p += 4) {
            p[0] = map.table[p[0]];
            if (!firstByteOnly) {
                p[1] = map.table[p[1]];
                p[2] = map.table[p[2]];
            }
        }
    }
}

double QuadRenderer::AverageLight(Vector3D normal, Vector3D point, bool twoSided) const {
    if (lights.empty()) {
        return 1.0;
    }
    double sum = 0.0;
    for (const Light3D* light : lights) {
        sum += light->Intensity(normal, point, twoSided);
    }
    return sum / static_cast<double>(lights.size());
}

void QuadRenderer::AddLight(Light3D* light) {
    if (IndexOfPointer(lights, light) != kNotFound) {
        return;
    }
    try {
        lights.push_back(light);
    } catch (const std::bad_alloc&) {
        // Out of memory: the frame is drawn as if this light were absent.
    }
}

void QuadRenderer::ClearLights() {
    lights.clear();
}

void QuadRenderer::AddPostEffect(PREffect* effect) {
    if (IndexOfPointer(postEffects, effect) != kNotFound) {
        return;
    }
    try {
        postEffects.push_back(effect);
    } catch (const std::bad_alloc&) {
        delete effect; // ours from the call on, even when it cannot be kept
    }
}

void QuadRenderer::ApplyPostEffects(ImageBuffer* image) {
    if (postEffects.empty() || image == nullptr || image->data == nullptr) {
        return;
    }
    for (PREffect* effect : postEffects) {
        if (effect != nullptr) {
            effect->Apply(image);
        }
    }
}

void QuadRenderer::ClearPostEffects() {
    for (PREffect* effect : postEffects) {
        delete effect;
    }
    postEffects.clear();
}

std::vector<int> QuadRenderer::SortFacesByDepth(const std::vector<QuadFace>& faces) {
    const size_t count = faces.size();
    std::vector<double> keys(count);
    std::vector<int> order(count);
    for (size_t i = 0; i < count; ++i) {
        keys[i] = faces[i].Centroid().z;
        order[i] = static_cast<int>(i);
    }
    // The order is that of an adjacent-swap (bubble) sort on "less than": stable, and a
    // NaN key compares below nothing, so no face ever passes it. The NaN faces therefore
    // stay where they are and split the list into runs sorted on their own, which a
    // stable sort per run reproduces in n log n (meshes of thousands of faces made the
    // quadratic sort a tenth of the frame).
    const auto byKey = [&keys](int a, int b) { return keys[a] < keys[b]; };
    auto runStart = order.begin();
    for (auto it = order.begin();; ++it) {
        if (it == order.end() || std::isnan(keys[*it])) {
            std::stable_sort(runStart, it, byKey);
            if (it == order.end()) {
                break;
            }
            runStart = it + 1;
        }
    }
    return order;
}

bool QuadRenderer::DrawFace(const QuadFace* face, int32_t warpMode, bool backOnly) {
    FaceScratch scratch(allocator);
    return DrawFaceUsing(face, warpMode, backOnly, scratch);
}

bool QuadRenderer::DrawFaceUsing(const QuadFace* face, int32_t warpMode, bool backOnly,
                                 FaceScratch& scratch) {
    const bool twoSided = (flags & TwoSided) != 0;
    if (!twoSided && backOnly) {
        return false;
    }
    if (face == nullptr || face->corners.empty() || face->frontImage == nullptr ||
        target == nullptr) {
        return false;
    }
    const std::array<Vector3D, 4> projected = face->ProjectCorners(combinedMatrix);

    // Facing: the normal of corners 0, 3, 1 points at the viewer (z >= 0) for a face seen
    // from the front; a NaN normal counts as seen from behind.
    const Vector3D normal = FaceNormal(projected[0], projected[3], projected[1]);
    const bool frontFacing = normal.z >= 0.0;
    if (!frontFacing && !twoSided) {
        return false;
    }
    if (backOnly && frontFacing) {
        return false;
    }
    const Vector3D centre =
        projected[0].Add(projected[1]).Add(projected[2]).Add(projected[3]).Scale(0.25);
    const double light = AverageLight(normal, centre, twoSided);

    const bool back = !frontFacing;
    const std::array<int32_t, 4> order = face->CornerOrder(back);
    double quad[4][2];
    for (int k = 0; k < 4; ++k) {
        const PixelPoint pixel = ViewToPixel(projected[order[k] & 3]);
        quad[k][0] = SnapToInteger(pixel.x);
        quad[k][1] = SnapToInteger(pixel.y);
    }
    if (LiesOffFrame(quad, target->width, target->height)) {
        return true; // culled before anything is copied or allocated
    }

    const PixelRect rect = face->SourceRect(back);
    const ImageBuffer* source = face->SourceImage(back);
    if (source == nullptr) {
        return true;
    }
    if (!RectInside(rect, *source)) {
        return true; // dropped like a failed copy
    }
    DrawPicture(quad, *source, rect, light, warpMode, scratch);
    return true;
}

// Warps `rect` of `source`, after the post-effects and darkened by `light` when it is below
// 1 (a NaN is not). Every way of getting there hands the warp the same pixels: the
// rectangle's own, or the brightness table applied to them, or the post-effects' result
// darkened after them.
void QuadRenderer::DrawPicture(const double quad[4][2], const ImageBuffer& source,
                               const PixelRect& rect, double light, int32_t warpMode,
                               FaceScratch& scratch) {
    const bool darken = light < 1.0;
    // Only pictures of format 0 are drawn at all; others keep the plain steps below, whose
    // copy refuses or whose warp declines them. A picture that shares memory with the
    // frame (a host rendering in place, or a face showing the frame itself) is copied
    // first too: warped straight, the warp would read pixels it has already written.
    const bool sharesFrame =
        source.data != nullptr && Overlaps(SubImage(source, rect), target->image);
    if (postEffects.empty() && source.format == kFormatPlain && source.data != nullptr &&
        !sharesFrame) {
        const ImageBuffer picture = SubImage(source, rect);
        if (!darken) {
            target->WarpImage(quad, &picture, warpMode);
            return;
        }
        const ipp::ColourMap& map = brightness_.For(light);
        if (IsMinified(quad, rect, *target)) {
            // The warp reads few of the picture's pixels: darken just those as it reads them.
            target->WarpImage(quad, &picture, warpMode, map);
            return;
        }
        const DarkenedPicture darkened{picture.data,   picture.rowBytes, picture.width,
                                       picture.height, picture.format,   light};
        ImageBuffer work;
        if (scratch.Find(darkened, &work)) {
            target->WarpImage(quad, &work, warpMode);
            return;
        }
        if (scratch.Take(rect.width, rect.height, source.format, &work) &&
            target->ops.MapColour(&picture, &work, map)) {
            scratch.Keep(darkened);
            target->WarpImage(quad, &work, warpMode);
        }
        return;
    }
    ImageBuffer work;
    if (!scratch.Take(rect.width, rect.height, source.format, &work)) {
        return;
    }
    if (!target->ops.CopyRect(&source, rect.x, rect.y, rect.width, rect.height, &work, 0, 0)) {
        return;
    }
    ApplyPostEffects(&work);
    if (darken) {
        ScaleBrightness(&work, light);
    }
    target->WarpImage(quad, &work, warpMode);
}

void QuadRenderer::DrawInOrder(const std::vector<QuadFace>& faces, int32_t warpMode) {
    FaceScratch scratch(allocator);
    const std::vector<int> order = SortFacesByDepth(faces);
    for (const int index : order) {
        DrawFaceUsing(&faces[index], warpMode, false, scratch);
    }
}

void QuadRenderer::DrawFaces(const std::vector<QuadFace>& faces, int32_t warpMode) {
    DrawInOrder(faces, warpMode);
}

void QuadRenderer::DrawMesh(const QuadMesh* mesh, int32_t warpMode) {
    if (target == nullptr || mesh == nullptr) {
        return;
    }
    // Drawing reads the faces and never changes them, so the mesh's own list serves
    // where a copy would only cost one allocation per face.
    DrawInOrder(mesh->faces, warpMode);
}

} // namespace veltrane
