#include "effects/D3DComb.h"

#include <vector>

#include "effects/D3DCombParams.h"
#include "effects/DepthPush.h"
#include "effects/SliceStretch.h"
#include "effects/SliderMapping.h"
#include "render3d/Matrix4.h"
#include "render3d/QuadMesh.h"

namespace veltrane {
namespace {

constexpr double kPi = 3.141592653589793;

Matrix4 UniformScale(double s) {
    Matrix4 m;
    m.SetIdentity();
    m.m[0][0] = m.m[1][1] = m.m[2][2] = s;
    return m;
}

// How far one tooth has turned (turn) and flown (fly), each 0..1.
struct ToothPhases {
    double turn = 0.0;
    double fly = 0.0;
};

// The tooth's own run, staggered like every piece of the transitions, split at turnShare
// into the turn and the flight.
ToothPhases Phases(unsigned index, unsigned count, double t, double overlap, double turnShare) {
    const double run = 1.0 / (overlap + (1.0 - overlap) * count);
    const double start = (1.0 - overlap) * run * index;
    if (t <= start) {
        return {0.0, 0.0};
    }
    if (t >= start + run) {
        return {1.0, 1.0};
    }
    const double local = (t - start) / run;
    if (turnShare < 1.0 && local > turnShare) {
        return {1.0, (local - turnShare) / (1.0 - turnShare)};
    }
    return {turnShare > 0.0 && turnShare < 1.0 ? local / turnShare : local, 0.0};
}

} // namespace

D3DComb::D3DComb() : TransitionEffect(kD3DCombDescription) {
}

bool D3DComb::DrawFrame(FrameContext& frame) {
    using Param = D3DCombParam;
    const int32_t teeth = CountParam(frame.params.Float(Param::Slices), 1, 30);
    const double overlap = OverlapFromCohesion(frame.params.Float(Param::Cohesion));
    // Horizontal teeth (0) turn about the vertical centre line; any other value cuts
    // vertical teeth that turn about the horizontal one.
    const bool horizontal = frame.params.Choice(Param::Orientation) == 0;
    const float depth = frame.params.Float(Param::Depth);
    const bool stretch = frame.params.Bool(Param::Stretch);
    // Fly distance -5..5 along the tooth, the share of a tooth's run spent turning
    // 0.05..0.95, and the turn up to a quarter of a full one.
    const float flyDistance =
        static_cast<float>((double(frame.params.Float(Param::FlightSpeed)) - 0.5) * 2.0 * 5.0);
    const float turnShare =
        MapParam(frame.params.Float(Param::FlightDelay), double(0.9f), double(0.05f));
    const float turnFactor = MapParam(frame.params.Float(Param::Angle), 0.5, 0.0);
    const float fog = frame.params.Float(Param::Fog);
    const float glow = frame.params.Float(Param::Glow);

    if (frame.AtProgressEdge()) {
        return true;
    }
    frame.DrawBackground();

    // Only the leaving picture glows; both sides of every tooth show it.
    const FrameViews& views = frame.views;
    frame.glow.Apply(views.a, nullptr, frame.t, fog, glow, frame.allocator);
    const ImageBuffer* picture = frame.glow.First(&views.a);
    const QuadMesh comb = frame.ScreenGrid({
        .cols = horizontal ? 1 : teeth,
        .rows = horizontal ? teeth : 1,
        .front = picture,
        .back = picture,
        .backMirror = horizontal ? MirrorLeftRight : MirrorTopBottom,
        .order = GridOrder::Serpentine,
    });

    frame.renderer.SetWorldMatrix(DepthPush(frame.t, depth));

    std::vector<QuadFace> moved = comb.Faces();
    const int count = static_cast<int>(moved.size());
    for (int i = 0; i < count; ++i) {
        AnimateTooth(&moved[i], i, count, frame.t, horizontal, overlap, stretch, flyDistance,
                     turnShare, turnFactor);
    }
    frame.renderer.DrawFaces(moved, kFaceWarpMode);
    return true;
}

void D3DComb::AnimateTooth(QuadFace* tooth, int index, int count, double t, bool aboutY,
                           double overlap, bool stretch, double flyDistance, double turnShare,
                           double turnFactor) {
    const ToothPhases phase =
        Phases(static_cast<unsigned>(index), static_cast<unsigned>(count), t, overlap, turnShare);
    const Vector3D c = tooth->Centroid();
    const bool odd = (index % 2) != 0;
    const double angle = (odd ? -1.0 : 1.0) * phase.turn * kPi * turnFactor;
    const double slide = (odd ? -1.0 : 1.0) * phase.fly * flyDistance;
    const double scale = 1.0 - phase.fly * phase.fly * phase.fly;

    const Matrix4 turn = aboutY ? Matrix4::RotationY(angle) : Matrix4::RotationX(angle);
    // Shrink about the tooth's own centre, slide along its length, then turn about the
    // screen's centre line.
    Matrix4 m = Matrix4::Translation(-c.x, -c.y, -c.z)
                    .PreMultiply(UniformScale(scale))
                    .PreMultiply(Matrix4::Translation(c.x, c.y, c.z))
                    .PreMultiply(aboutY ? Matrix4::Translation(slide, 0.0, 0.0)
                                        : Matrix4::Translation(0.0, slide, 0.0))
                    .PreMultiply(turn);
    if (stretch) {
        m = m.PreMultiply(SliceStretch(c, t, aboutY));
    }
    tooth->Transform(m);
}

} // namespace veltrane
