#include "effects/D3DRings.h"

#include <utility>

#include "effects/CameraSway.h"
#include "effects/D3DRingsParams.h"
#include "effects/SliderMapping.h"
#include "render3d/QuadMesh.h"
#include "render3d/RingSystem.h"

namespace veltrane {

D3DRings::D3DRings() : TransitionEffect(kD3DRingsDescription) {
}

bool D3DRings::DrawFrame(FrameContext& frame) {
    using P = D3DRingsParam;
    const int32_t rings = CountParam(frame.params.Float(P::Frames), 1, 15);
    const double overlap = OverlapFromCohesion(frame.params.Float(P::Cohesion));
    // Rotation values the control never sends behave as 1, turning about Y.
    const bool aboutY = frame.params.Choice(P::Rotation) != 0;
    const ParamValue tilt = frame.params.Point(P::Tilt);
    const float sway = frame.params.Float(P::Depth);

    if (frame.AtProgressEdge()) {
        return true;
    }
    frame.DrawBackground();
    const FrameViews& views = frame.views;

    // A square grid of odd side, rows left to right, as the rings expect. The back
    // rectangles stay mirrored across the turning axis: a ring turning about the frame's
    // centre line ends where its mirror cells began, and shows that part of the new
    // picture there.
    const int32_t side = 2 * rings - 1;
    QuadMesh cells = frame.ScreenGrid({
        .cols = side,
        .rows = side,
        .front = &views.a,
        .back = &views.b,
        .backMirror = aboutY ? MirrorLeftRight : MirrorTopBottom,
        .order = GridOrder::RowByRow,
    });

    // The louver grid's camera with the tilt point entering as (1 - x, y): for one point
    // the two transitions sway the opposite way about both axes.
    const float across = 1.0f - tilt.point.x;
    frame.renderer.SetWorldMatrix(CameraSway(frame.t, sway, across, tilt.point.y));
    RingSystem(std::move(cells))
        .Draw(&frame.renderer, frame.t, kFaceWarpMode, overlap, rings, aboutY, /*negate=*/false);
    return true;
}

} // namespace veltrane
