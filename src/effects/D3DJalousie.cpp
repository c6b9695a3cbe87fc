#include "effects/D3DJalousie.h"

#include <utility>

#include "effects/D3DJalousieParams.h"
#include "effects/SliderMapping.h"
#include "render3d/QuadMesh.h"
#include "render3d/TwistSystem.h"

namespace veltrane {

D3DJalousie::D3DJalousie() : TransitionEffect(kD3DJalousieDescription) {
}

float D3DJalousie::FogAmount(float raw) {
    const float clear = 1.0f - raw;
    const float clearSquared = clear * clear;
    return 1.0f - clearSquared;
}

bool D3DJalousie::DrawFrame(FrameContext& frame) {
    using P = D3DJalousieParam;
    const int32_t slats = CountParam(frame.params.Float(P::Slices), 1, 30);
    const double overlap = OverlapFromCohesion(frame.params.Float(P::Cohesion));
    // Orientation values the control never sends behave as vertical slats.
    const bool horizontal = frame.params.Choice(P::Orientation) == 0;
    const float fog = FogAmount(frame.params.Float(P::Fog));
    const float glow = frame.params.Float(P::Glow);

    if (frame.AtProgressEdge()) {
        return true;
    }
    frame.DrawBackground();
    FrameViews& views = frame.views;
    frame.glow.Apply(views.a, &views.b, frame.t, fog, glow, frame.allocator);

    // Horizontal slats stack from the top, vertical ones from the left; either way slat 0
    // turns first. A slat turns about its own long centre line, so seen from behind its
    // picture flips across that line (the corner order undoes it) and, once the grid's
    // whole-body mirroring is undone, its back rectangle is its own cell.
    QuadMesh slatMesh = frame.ScreenGrid({
        .cols = horizontal ? 1 : slats,
        .rows = horizontal ? slats : 1,
        .front = frame.glow.First(&views.a),
        .back = frame.glow.Second(&views.b),
        .backMirror = horizontal ? MirrorTopBottom : MirrorLeftRight,
        .order = GridOrder::Serpentine, // one row or column: the order is the same
    });
    slatMesh.MirrorBackRects(/*leftRight=*/!horizontal);

    // No camera: the world matrix stays the identity the renderer was built with.
    TwistSystem(std::move(slatMesh))
        .Draw(&frame.renderer, frame.t, kFaceWarpMode, overlap, /*aboutY=*/!horizontal,
              /*negate=*/false);
    return true;
}

} // namespace veltrane
