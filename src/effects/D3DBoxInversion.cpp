#include "effects/D3DBoxInversion.h"

#include <cmath>
#include <vector>

#include "effects/D3DBoxInversionParams.h"
#include "render3d/MathUtil.h"
#include "render3d/QuadMeshCreator.h"
#include "render3d/RenderTarget.h"

namespace veltrane {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kEasePower = double(1.8f);
constexpr double kEaseEdge = double(0.4f);

// Box faces by their place in QuadMeshCreator::CreateBox's order.
constexpr int kRight = 1;
constexpr int kBack = 2;
constexpr int kLeft = 3;
constexpr int kTop = 4;
constexpr int kBottom = 5;

// Turn by `angle` about the line parallel to the y axis through (x, *, 0).
Matrix4 HingeY(double x, double angle) {
    return Matrix4::Translation(-x, 0.0, 0.0)
        .PreMultiply(Matrix4::RotationY(angle))
        .PreMultiply(Matrix4::Translation(x, 0.0, 0.0));
}

// Turn by `angle` about the line parallel to the x axis through (*, y, z).
Matrix4 HingeX(double y, double z, double angle) {
    return Matrix4::Translation(0.0, -y, -z)
        .PreMultiply(Matrix4::RotationX(angle))
        .PreMultiply(Matrix4::Translation(0.0, y, z));
}

// How far the box has folded at eased progress `eased`: 0 before the fold window of width
// `window` centred on 0.5, 1 after it, linear in between.
double FoldAmount(double eased, double window) {
    const double lead = (1.0 - window) * 0.5;
    if (eased < lead) {
        return 0.0;
    }
    if (eased > 1.0 - lead) {
        return 1.0;
    }
    return (eased - lead) / window;
}

} // namespace

D3DBoxInversion::D3DBoxInversion() : TransitionEffect(kD3DBoxInversionDescription) {
}

bool D3DBoxInversion::DrawFrame(FrameContext& frame) {
    using Param = D3DBoxInversionParam;
    // A higher rate gives a shorter fold window: 1 at raw 0 down to 0.1 at raw 1.
    const float window = static_cast<float>(
        (1.0 - double(frame.params.Float(Param::Rate))) * double(0.9f) + double(0.1f));
    const ParamValue tilt = frame.params.Point(Param::Tilt);
    const float swayX = static_cast<float>(1.0 - double(tilt.point.x));
    const float swayY = tilt.point.y;
    const float sway = MapParam(frame.params.Float(Param::Depth), 1.5, double(0.1f));

    if (frame.AtProgressEdge()) {
        return true;
    }
    frame.DrawBackground();

    // A box as deep as the frame is wide, from the screen plane backwards.
    const FrameViews& views = frame.views;
    const std::array<Vector3D, 4> c = frame.Corners();
    const double aspect = frame.renderer.target != nullptr ? frame.renderer.target->aspect : 1.0;
    const QuadMesh box = QuadMeshCreator().CreateBox(c[0], c[1], c[2], c[3], -2.0 * aspect,
                                                     &views.a, &views.b, MirrorLeftRight);

    const double eased = EaseInOut(frame.t, kEasePower, kEaseEdge);
    frame.renderer.SetWorldMatrix(CameraSwayFold(eased, sway, swayX, swayY, aspect));
    const QuadMesh folded = FoldBox(box, FoldAmount(eased, window));
    frame.renderer.DrawMesh(&folded, kFaceWarpMode);
    return true;
}

QuadMesh D3DBoxInversion::FoldBox(QuadMesh box, double fold) {
    QuadMesh folded;
    std::vector<QuadFace> faces = box.Faces();
    if (faces.size() != 6) {
        return folded;
    }
    const double theta = fold * kPi;
    // The side faces turn about the front's edges, which lie in z = 0: each hinge passes
    // through its face's centroid in x or y but at depth 0, whatever depth the box has.
    // The back face hangs on the top face's far edge; its hinge is read before anything
    // moves, it turns by the same angle, and then rides along with the top face.
    const Vector3D backHinge = faces[kBack].corners[0];
    faces[kRight].Transform(HingeY(faces[kRight].Centroid().x, theta));
    faces[kLeft].Transform(HingeY(faces[kLeft].Centroid().x, -theta));
    faces[kBottom].Transform(HingeX(faces[kBottom].Centroid().y, 0.0, theta));
    faces[kBack].Transform(HingeX(backHinge.y, backHinge.z, -theta));
    const Matrix4 top = HingeX(faces[kTop].Centroid().y, 0.0, -theta);
    faces[kTop].Transform(top);
    faces[kBack].Transform(top);
    for (QuadFace& face : faces) {
        folded.AddFace(std::move(face));
    }
    return folded;
}

Matrix4 D3DBoxInversion::CameraSwayFold(double t, double b, double x, double y, double aspect) {
    const double s = std::sin(kPi * t);
    const double p = s * (kPi / 2.0) * b;
    const double a = (2.0 * x - 1.0) * p * double(0.3f);
    const double r = (2.0 * y - 1.0) * p * double(0.2f);
    Matrix4 turnY;
    Matrix4 turnX;
    Matrix4 turnZ;
    turnY.SetRotationY(a);
    turnX.SetRotationX(r);
    turnZ.SetRotationZ(a);
    const Matrix4 sway = Matrix4::Translation(0.0, -double(0.6f) * b * s, -10.0 * b * s);
    const Matrix4 backOff = Matrix4::Translation(0.0, 0.0, -2.0 * aspect * std::sin(kPi * t / 2.0));
    return turnZ.PreMultiply(turnX).PreMultiply(turnY).PreMultiply(sway).PreMultiply(backOff);
}

} // namespace veltrane
