#include "effects/D3DLayers.h"

#include <cmath>
#include <vector>

#include "effects/D3DLayersParams.h"
#include "effects/DepthPush.h"
#include "effects/SliceStretch.h"
#include "effects/SliderMapping.h"
#include "render3d/Matrix4.h"
#include "render3d/QuadMeshCreator.h"
#include "render3d/StaggerProgress.h"

namespace veltrane {
namespace {

constexpr double kPi = 3.141592653589793;

// Box faces by their place in QuadMeshCreator's box order.
constexpr std::size_t kFarFace = 2;

// The far face of a slice's box shows the arriving picture's piece where the slice lies,
// upright once the box has turned half a turn. About y the mirrored back rectangle of the
// grid does that already; about x (vertical slices) the face's corners are also turned by
// half a turn within the face.
void DressFarFace(QuadMesh& box, const ImageBuffer* arriving, bool turnsAboutX) {
    if (box.faces.size() != 6) {
        return;
    }
    QuadFace& far = box.faces[kFarFace];
    far.frontImage = arriving;
    if (turnsAboutX) {
        const std::vector<Vector3D> c = far.Corners();
        far.SetCorners(c[2], c[3], c[0], c[1]);
    }
}

} // namespace

D3DLayers::D3DLayers() : TransitionEffect(kD3DLayersDescription) {
}

bool D3DLayers::DrawFrame(FrameContext& frame) {
    using Param = D3DLayersParam;
    const int32_t slices = CountParam(frame.params.Float(Param::Slices), 1, 10);
    const double overlap = OverlapFromCohesion(frame.params.Float(Param::Cohesion));
    const int32_t orientation = frame.params.Choice(Param::Orientation);
    const float depth = frame.params.Float(Param::Depth);
    const bool turnRight = frame.params.Bool(Param::TurnRight);
    const bool stretch = frame.params.Bool(Param::Stretch);
    const bool alternate = frame.params.Bool(Param::Alternate);
    const float fog = frame.params.Float(Param::Fog);
    const float glow = frame.params.Float(Param::Glow);
    const float wobble = MapParam(frame.params.Float(Param::DecayFlow), 5.0, 0.0);

    if (frame.AtProgressEdge()) {
        return true;
    }
    frame.DrawBackground();

    // Horizontal slices (0) turn about y; every other value cuts vertical slices that
    // turn about x.
    const bool horizontal = orientation == 0;
    const FrameViews& views = frame.views;
    frame.glow.Apply(views.a, &views.b, frame.t, fog, glow, frame.allocator);
    const ImageBuffer* leaving = frame.glow.First(&views.a);
    const ImageBuffer* arriving = frame.glow.Second(&views.b);
    const QuadMesh grid = frame.ScreenGrid({
        .cols = horizontal ? 1 : slices,
        .rows = horizontal ? slices : 1,
        .front = leaving,
        .back = arriving,
        .backMirror = horizontal ? MirrorLeftRight : MirrorTopBottom,
        .order = GridOrder::Serpentine,
    });

    frame.renderer.SetWorldMatrix(DepthPush(frame.t, depth));

    std::vector<QuadMesh> boxes = QuadMeshCreator().ExtrudeFaces(grid);
    const int count = static_cast<int>(boxes.size());
    std::vector<QuadFace> faces;
    faces.reserve(boxes.size() * 6);
    for (int i = 0; i < count; ++i) {
        QuadMesh& box = boxes[static_cast<std::size_t>(i)];
        // Every value other than 0 cuts vertical slices that turn about x, so every such
        // value turns the far face's picture too (not only the listed value 1): otherwise
        // the arriving picture would end upside down and jump upright at t = 1.
        DressFarFace(box, arriving, !horizontal);
        AnimateBox(&box, i, count, frame.t, horizontal, overlap, turnRight, stretch, alternate,
                   wobble);
        faces.insert(faces.end(), box.faces.begin(), box.faces.end());
    }
    // One-sided: the faces turned away from the eye are skipped.
    frame.renderer.DrawFaces(faces, kFaceWarpMode);
    return true;
}

void D3DLayers::AnimateBox(QuadMesh* box, int index, int count, double t, bool aboutY,
                           double overlap, bool turnRight, bool stretch, bool alternate,
                           double wobble) {
    const double local = StaggerProgress(index, count, overlap, t);
    const Vector3D c = box->Centroid();
    const bool reversedHere = alternate && (index % 2) != 0;

    const double base = local * kPi;
    double angle = reversedHere ? -base : base;
    if (turnRight) {
        angle = -angle;
    }
    const Matrix4 turn = aboutY ? Matrix4::RotationY(angle) : Matrix4::RotationX(angle);
    Matrix4 m = Matrix4::Translation(-c.x, -c.y, -c.z)
                    .PreMultiply(turn)
                    .PreMultiply(Matrix4::Translation(c.x, c.y, c.z));
    if (stretch) {
        m = m.PreMultiply(SliceStretch(c, t, aboutY)); // of the whole transition, not the box's run
    }
    if (wobble != 0.0) {
        // sin(2 base): towards the eye in the first half of the turn, away in the second,
        // back in place when the turn is over.
        const double amplitude = reversedHere ? -wobble : wobble;
        m = m.PreMultiply(Matrix4::Translation(0.0, 0.0, std::sin(2.0 * base) * amplitude));
    }
    box->Transform(m);
}

} // namespace veltrane
