// Everything one frame render owns, set up by the render entry before the class draws and
// taken down on every way out: the host's parameters, the views of the three frames with
// the reverse option applied, the light, the glow copies and the post-effects, and the
// renderer bound to the destination and to the frame's allocator.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "effects/ClipGlow.h"
#include "effects/EffectDescription.h"
#include "effects/FrameParams.h"
#include "imaging/ImageBuffer.h"
#include "render3d/LinearLight.h"
#include "render3d/QuadMesh.h"
#include "render3d/QuadMeshCreator.h"
#include "render3d/QuadRenderer.h"
#include "render3d/Vector3D.h"
#include "veltrane/FrameRecords.h"
#include "veltrane/HostInterfaces.h"

namespace veltrane {

class MemoryAllocator;
class PREffect;

inline constexpr uint32_t kBlack = 0x000000;
// Every face is drawn with bilinear sampling and smoothed slanted edges.
inline constexpr int32_t kFaceWarpMode = static_cast<int32_t>(0x80000002u);

// A raw 0..1 value mapped to raw * scale + offset in double precision, then kept in
// single precision as every mapped parameter is.
float MapParam(float raw, double scale, double offset);

// The three frames as views. With reverse on, `a` shows the incoming and `b` the
// outgoing frame; `outgoing` and `incoming` always show the host's frames as given.
struct FrameViews {
    ImageBuffer a;
    ImageBuffer b;
    ImageBuffer d;
    ImageBuffer outgoing;
    ImageBuffer incoming;
};

class FrameContext {
public:
    // Reads every parameter of the class, in the description's order, before anything
    // else; wraps the frames with the reverse option applied, points the renderer at the
    // destination with the class's light (its shading parameter, when it has one), eye
    // distance and flags, and binds `allocator` to it.
    FrameContext(QuadRenderer& renderer, const EffectDescription& description, IRenderHost* host,
                 const FrameDesc* outgoing, const FrameDesc* incoming, FrameDesc* destination,
                 double progress, MemoryAllocator* allocator);
    // Empties the renderer's light and post-effect lists and unbinds the allocator; the
    // glow copies are freed with the context.
    ~FrameContext();
    FrameContext(const FrameContext&) = delete;
    FrameContext& operator=(const FrameContext&) = delete;

    // The frames outside the transition, by the class's edge rule: the picture that
    // leaves at the start, the one that arrives at the end. True when it drew one of them
    // and the render should answer true at once.
    bool AtProgressEdge();

    // The class's background: the host's frame the background choice names, transparent
    // black, or (without a choice) the arriving picture.
    void DrawBackground();

    // The renderer applies the post-effect to each face's picture during this frame and
    // deletes it when the frame ends.
    void AddPostEffect(std::unique_ptr<PREffect> effect);

    // The screen rectangle's corners c0 top-left, c1 top-right, c2 bottom-right, c3
    // bottom-left at z 0, with x spanning the target's aspect; all at the origin when the
    // renderer has no target with pixels.
    std::array<Vector3D, 4> Corners() const;

    // The grid whose cuts `grid` names, laid over the screen rectangle (Corners()) with the
    // texture size of the destination frame, whatever `grid` held there: the caller names only
    // the cuts, the pictures, the back mirror and the order.
    QuadMesh ScreenGrid(GridSpec grid) const;

    QuadRenderer& renderer;
    const EffectDescription& description;
    IRenderHost* const host;
    MemoryAllocator* const allocator;
    const FrameParams params; // the frame's parameter values, read once at its start
    FrameViews views;
    bool reverse = false;
    double t = 0.0;         // the progress, after reverse
    int32_t background = 0; // the background choice, when the class has one
    LinearLight light;      // in the renderer's list until the context ends
    ClipGlow glow;          // glowing copies of the clips, owned by this frame

private:
    void SetUpRenderer();
};

} // namespace veltrane
