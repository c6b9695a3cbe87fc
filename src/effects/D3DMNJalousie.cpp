#include "effects/D3DMNJalousie.h"

#include <utility>

#include "effects/CameraSway.h"
#include "effects/D3DMNJalousieParams.h"
#include "effects/SliderMapping.h"
#include "render3d/QuadMesh.h"
#include "render3d/TwistSystem.h"

namespace veltrane {

D3DMNJalousie::D3DMNJalousie() : TransitionEffect(kD3DMNJalousieDescription) {
}

bool D3DMNJalousie::DrawFrame(FrameContext& frame) {
    using P = D3DMNJalousieParam;
    const int32_t columns = CountParam(frame.params.Float(P::Columns), 1, 20);
    const int32_t rows = CountParam(frame.params.Float(P::Rows), 1, 20);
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

    // The snake numbering makes each row's run start where the previous row's ended. A
    // tile turns about its own centre line, so once the grid's whole-body mirroring is
    // undone its back rectangle is its own cell.
    QuadMesh tiles = frame.ScreenGrid({
        .cols = columns,
        .rows = rows,
        .front = &views.a,
        .back = &views.b,
        .backMirror = aboutY ? MirrorLeftRight : MirrorTopBottom,
        .order = GridOrder::Serpentine,
    });
    tiles.MirrorBackRects(/*leftRight=*/aboutY);

    // The control's y runs down the panel; the sway's pitch wants it upwards.
    const float up = 1.0f - tilt.point.y;
    frame.renderer.SetWorldMatrix(CameraSway(frame.t, sway, tilt.point.x, up));
    TwistSystem(std::move(tiles))
        .Draw(&frame.renderer, frame.t, kFaceWarpMode, overlap, aboutY, /*negate=*/false);
    return true;
}

} // namespace veltrane
