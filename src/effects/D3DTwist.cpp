#include "effects/D3DTwist.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "effects/D3DTwistParams.h"
#include "effects/SliderMapping.h"
#include "render3d/QuadMesh.h"
#include "render3d/TwistSystem.h"

namespace veltrane {
namespace {

// At depth 1 the picture recedes this many units behind the screen plane halfway through
// (the eye sits 6 units in front of it).
constexpr double kPushDepth = 5.0;

} // namespace

D3DTwist::D3DTwist() : TransitionEffect(kD3DTwistDescription) {
}

Matrix4 D3DTwist::WorldMatrix(double t, bool turn, bool flip, double depth) {
    constexpr double pi = std::numbers::pi;
    Matrix4 world;
    world.SetIdentity();
    if (turn) {
        Matrix4 spin;
        spin.SetRotationZ(pi * t);
        world = world.PreMultiply(spin);
    }
    if (flip) {
        Matrix4 somersault;
        somersault.SetRotationX(2.0 * pi * t);
        world = world.PreMultiply(somersault);
    }
    if (depth > 0.0) {
        Matrix4 push;
        push.SetTranslation(0.0, 0.0, -kPushDepth * std::sin(pi * t) * depth);
        world = world.PreMultiply(push);
    }
    return world;
}

BackMirror D3DTwist::StripBackMirror(bool verticalStrips, bool turn) {
    return verticalStrips != turn ? MirrorTopBottom : MirrorLeftRight;
}

bool D3DTwist::DrawFrame(FrameContext& frame) {
    using P = D3DTwistParam;
    const int32_t strips = CountParam(frame.params.Float(P::Slices), 1, 40);
    const double overlap = OverlapFromCohesion(frame.params.Float(P::Cohesion));
    // Axis values the control never sends are taken as 1 in every step, so that the
    // strips, their turning axis and their back pictures always agree.
    const bool verticalStrips = frame.params.Choice(P::Axis) != 0;
    const bool turn = frame.params.Bool(P::Turn);
    const bool flip = frame.params.Bool(P::Flip);
    const float depth = frame.params.Float(P::Depth);
    const float fog = frame.params.Float(P::Fog);
    const float glow = frame.params.Float(P::Glow);

    // At t = 0 exactly the full scene is drawn: flat, fully lit strips under an identity
    // world matrix, which shows the outgoing picture.
    if (frame.AtProgressEdge()) {
        return true;
    }
    frame.DrawBackground();
    FrameViews& views = frame.views;
    frame.glow.Apply(views.a, &views.b, frame.t, fog, glow, frame.allocator);

    // The back rectangles stay as the grid mirrors them: with the screen-plane turn a
    // strip ends where its mirror partner began, and shows that part of the new picture.
    QuadMesh stripMesh = frame.ScreenGrid({
        .cols = verticalStrips ? strips : 1,
        .rows = verticalStrips ? 1 : strips,
        .front = frame.glow.First(&views.a),
        .back = frame.glow.Second(&views.b),
        .backMirror = StripBackMirror(verticalStrips, turn),
        .order = GridOrder::Serpentine, // one row or column: the order is the same
    });

    frame.renderer.SetWorldMatrix(WorldMatrix(frame.t, turn, flip, depth));
    // The depth sort sees the strips as the animator leaves them, before the world matrix.
    TwistSystem(std::move(stripMesh))
        .Draw(&frame.renderer, frame.t, kFaceWarpMode, overlap, /*aboutY=*/!verticalStrips,
              /*negate=*/false);
    return true;
}

} // namespace veltrane
