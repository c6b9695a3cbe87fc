/*
 * Builds and tears down everything one frame render owns. The constructor binds the frame's
 * allocator to the renderer and builds `params` before its body runs, so every host read comes
 * first. It then takes reverse and background from those values, wraps the frames, flips the
 * progress and sets up the renderer. The class then calls AtProgressEdge, DrawBackground,
 * AddPostEffect and the grid helpers, and the destructor empties what the renderer was given.
 */
#include "effects/FrameContext.h"

#include "render3d/PREffect.h"
#include "render3d/RenderTarget.h"

namespace veltrane {

float MapParam(float raw, double scale, double offset) {
    return static_cast<float>(static_cast<double>(raw) * scale + offset);
}

FrameContext::FrameContext(QuadRenderer& frameRenderer, const EffectDescription& frameDescription,
                           IRenderHost* frameHost, const FrameDesc* outgoing,
                           const FrameDesc* incoming, FrameDesc* destination, double progress,
                           MemoryAllocator* frameAllocator)
    : renderer(frameRenderer), description(frameDescription), host(frameHost),
      allocator(frameAllocator), params(frameHost, frameDescription), t(progress) {
    // This is undone in the destructor, so the renderer keeps no allocator once the frame ends.
    renderer.allocator = allocator;
    // Reverse must be known before the wrap and the progress below, both of which depend on it.
    if (description.reverseParam != kNoParam) {
        reverse = params.Bool(description.reverseParam);
    }
    if (description.backgroundParam != kNoParam) {
        background = params.Choice(description.backgroundParam);
    }
    views.outgoing.WrapFrame(outgoing);
    views.incoming.WrapFrame(incoming);
    views.a.WrapFrame(reverse ? incoming : outgoing);
    views.b.WrapFrame(reverse ? outgoing : incoming);
    views.d.WrapFrame(destination);
    // Reverse at progress 0.3 gives t 0.7. At progress 0 it gives t 1, and AtProgressEdge then
    // copies `b`, which under reverse is the host's outgoing frame.
    if (reverse) {
        t = 1.0 - progress;
    }
    // This runs last because it points the renderer at `views.d`, which must already be wrapped.
    SetUpRenderer();
}

// `light` is a member, so it has to leave the renderer's list before the context and its storage
// go away.
FrameContext::~FrameContext() {
    renderer.ClearLights();
    renderer.ClearPostEffects();
    renderer.allocator = nullptr;
}

void FrameContext::SetUpRenderer() {
    // Shading raw 0.25 gives ambient 0.75; a class without a shading parameter uses its constant.
    double ambient = description.ambient.constant;
    if (description.ambient.shadingParam != kNoParam) {
        // Shading raw 0 lights every face fully; raw 1 leaves a face edge-on to the light
        // black. A value outside 0..1 (NaN included) gives no ambient at all.
        const double lit = 1.0 - double(params.Float(description.ambient.shadingParam));
        ambient = lit >= 0.0 && lit <= 1.0 ? lit : 0.0;
    }
    light.direction = Vector3D{0.0, 0.0, -1.0};
    light.ambient = ambient;
    renderer.SetTarget(views.d);
    renderer.AddLight(&light);
    Matrix4 view;
    view.SetPerspective(description.eyeDistance);
    renderer.SetViewMatrix(view);
    // With LeftAlone the renderer keeps whatever flags it already held.
    if (description.rendererFlags == RendererFlags::TwoSided) {
        renderer.flags = TwoSided;
    }
}

bool FrameContext::AtProgressEdge() {
    const bool beforeStart = description.edge == ProgressEdge::DrawsAtZero ? t < 0.0 : t <= 0.0;
    if (beforeStart) {
        renderer.DrawBackground(views.a, kBlack);
        return true;
    }
    if (t >= 1.0) {
        renderer.DrawBackground(views.b, kBlack);
        return true;
    }
    return false;
}

void FrameContext::DrawBackground() {
    // Without a choice the background is `views.b`, which under reverse is the host's outgoing
    // frame.
    if (description.backgroundParam == kNoParam) {
        renderer.DrawBackground(views.b, kBlack);
        return;
    }
    // The choice names the host's frames, not the swapped views: the first label is
    // always the frame the transition starts from.
    switch (background) {
    case 0:
        renderer.DrawBackground(views.outgoing, kBlack);
        break;
    case 1:
        renderer.DrawBackground(views.incoming, kBlack);
        break;
    case 2:
        renderer.FillBackground(kBlack, true);
        break;
    // An unlisted value such as 3 fills transparent black for a Transparent class and leaves the
    // destination untouched otherwise.
    default:
        if (description.unlistedBackground == UnlistedBackground::Transparent) {
            renderer.FillBackground(kBlack, true);
        }
        break;
    }
}

// `release` hands ownership to the renderer, and the destructor's ClearPostEffects ends it with
// the frame.
void FrameContext::AddPostEffect(std::unique_ptr<PREffect> effect) {
    renderer.AddPostEffect(effect.release());
}

std::array<Vector3D, 4> FrameContext::Corners() const {
    const RenderTarget* target = renderer.target;
    if (target == nullptr || target->width <= 0 || target->height <= 0) {
        return {};
    }
    const double h = target->aspect;
    return {Vector3D{-h, 1.0, 0.0}, Vector3D{h, 1.0, 0.0}, Vector3D{h, -1.0, 0.0},
            Vector3D{-h, -1.0, 0.0}};
}

// For a 720 by 576 destination the grid gets texture size 720 x 576 and the screen corners,
// replacing whatever the caller set in those fields.
QuadMesh FrameContext::ScreenGrid(GridSpec grid) const {
    grid.texWidth = views.d.width;
    grid.texHeight = views.d.height;
    grid.corners = Corners();
    return QuadMeshCreator().CreateGrid(grid);
}

} // namespace veltrane
