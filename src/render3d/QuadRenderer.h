// The software renderer every effect holds: draws textured quadrilaterals back to front
// into the frame, each through a perspective warp whose slanted edges are smoothed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/ImageBuffer.h"
#include "render3d/BrightnessTable.h"
#include "render3d/Matrix4.h"
#include "render3d/QuadFace.h"
#include "render3d/Vector3D.h"

namespace veltrane {

class FaceScratch;
class Light3D;
class MemoryAllocator;
class PREffect;
class QuadMesh;
struct RenderTarget;

// Bit of QuadRenderer::flags: faces seen from behind are drawn with their back picture and
// lit by the absolute light term; without it they are skipped.
inline constexpr int32_t TwoSided = 0x40;

// A position in destination pixels: column x, row y (row 0 at the top).
struct PixelPoint {
    double x = 0.0;
    double y = 0.0;
};

// Painting later faces over earlier ones is the only hidden-surface method; there is no
// depth buffer. One renderer belongs to one effect object and renders one frame at a
// time; nothing here is virtual.
class QuadRenderer {
public:
    QuadRenderer();
    ~QuadRenderer();
    QuadRenderer(const QuadRenderer&) = delete;
    QuadRenderer& operator=(const QuadRenderer&) = delete;

    // Points the renderer at `image` (a view of the destination); creates the target record
    // on first use. True when the view has pixel data; otherwise the target keeps an empty
    // view of size 0 and drawing does nothing.
    bool SetTarget(ImageBuffer image);

    // Both keep combinedMatrix = viewMatrix x worldMatrix (world applied first).
    void SetWorldMatrix(Matrix4 m);
    void SetViewMatrix(Matrix4 m);

    // View x = -aspect lands on column 0 and +aspect on column W-1; y = +1 on row 0 and -1
    // on row H-1; z is ignored. (0, 0) without a target.
    PixelPoint ViewToPixel(Vector3D p) const;

    // Colours are 0x00BBGGRR; the top byte is ignored. See RenderTarget.
    void FillBackground(uint32_t colour, bool clearAlpha);
    void DrawBackground(ImageBuffer image, uint32_t colour);

    // Each colour byte v := trunc(factor * v + 0.5) (low 8 bits); alpha never changes. For
    // format 2 only byte 0 is scaled.
    static void ScaleBrightness(ImageBuffer* image, double factor);

    // Mean of the lights' intensities in list order; 1.0 without lights.
    double AverageLight(Vector3D normal, Vector3D point, bool twoSided) const;

    // Lights are not owned: each render's light lives on its own stack.
    void AddLight(Light3D* light);
    void ClearLights();

    // The renderer owns every post-effect handed to it (a repeat is kept once) and deletes
    // them in ClearPostEffects.
    void AddPostEffect(PREffect* effect);
    void ApplyPostEffects(ImageBuffer* image);
    void ClearPostEffects();

    // Face indices by ascending centroid z of the corners as the list holds them (no
    // matrix applied): farthest first. Stable; a NaN key never moves.
    static std::vector<int> SortFacesByDepth(const std::vector<QuadFace>& faces);

    // Projects, tests facing, lights, culls and draws one face. False when the face was
    // skipped for its facing or for missing data; true once it passed the facing test,
    // whether drawn, culled off-frame or dropped by a failed allocation or copy.
    //
    // A face at full light with no post-effects is warped straight from its picture; a
    // darkened one is copied and darkened in one pass into scratch memory; only post-effects
    // need the plain copy they work on. The pixels drawn are the same in every case.
    bool DrawFace(const QuadFace* face, int32_t warpMode, bool backOnly);
    // Back to front. The faces of one call share one scratch block from `allocator`, grown
    // to the largest face that needs one and released before the call returns.
    void DrawFaces(const std::vector<QuadFace>& faces, int32_t warpMode);
    void DrawMesh(const QuadMesh* mesh, int32_t warpMode);

    // Index of the first entry equal to item; 0xFFFFFFFF when absent.
    template <typename T>
    static uint32_t IndexOfPointer(const std::vector<T*>& list, const T* item) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == item) {
                return static_cast<uint32_t>(i);
            }
        }
        return 0xFFFFFFFFu;
    }

    RenderTarget* target = nullptr;     // owned; created by the first SetTarget
    Matrix4 worldMatrix;                // camera; identity at construction
    Matrix4 viewMatrix;                 // the renders set a perspective matrix
    Matrix4 combinedMatrix;             // viewMatrix x worldMatrix
    int32_t flags = 0;                  // only TwoSided has a meaning
    std::vector<Light3D*> lights;       // not owned
    std::vector<PREffect*> postEffects; // owned
    // The frame's allocator, set by the render entry around each frame and null otherwise;
    // scratch images come from it.
    MemoryAllocator* allocator = nullptr;

private:
    bool DrawFaceUsing(const QuadFace* face, int32_t warpMode, bool backOnly, FaceScratch& scratch);
    void DrawPicture(const double quad[4][2], const ImageBuffer& source, const PixelRect& rect,
                     double light, int32_t warpMode, FaceScratch& scratch);
    void DrawInOrder(const std::vector<QuadFace>& faces, int32_t warpMode);

    BrightnessTable brightness_; // the map of the last light a face was darkened by
};

} // namespace veltrane
