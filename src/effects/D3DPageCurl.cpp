#include "effects/D3DPageCurl.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "effects/D3DPageCurlParams.h"
#include "render3d/QuadMesh.h"

namespace veltrane {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr int32_t kStrips = 40;
// The page creeps about 5 pixels towards its attached edge by the end.
constexpr double kCreepPixels = 5.0;
// The back of a strip is not mirrored: a turned-over strip shows its picture as seen
// through the paper.
constexpr BackMirror kSeenThrough = 3;

// The edges the "peel edge" choice names, by the edge that stays attached.
enum PeelEdge : int32_t {
    AttachedLeft = 0,
    AttachedRight = 1,
    AttachedTop = 2,
    AttachedBottom = 3
};

enum class HingeAxis { X, Y };

// The bend of hinge `step` at progress t: the even share `bend`, and for the hinge on the
// attached edge after half-time an extra part of what is left of a quarter turn, growing
// with sin^3 so that the first strip stands upright at t = 1.
double StepAngle(std::size_t step, double t, double bend) {
    const double rest = kHalfPi - bend;
    if (step == 0 && rest > 0.0 && t > 0.5) {
        const double s = std::sin(kPi * (t - 0.5));
        return bend + rest * (s * s * s);
    }
    return bend;
}

// A turn by `angle` about the line through `hinge` along the axis.
Matrix4 HingeTurn(HingeAxis axis, const Vector3D& hinge, double angle) {
    Matrix4 to;
    Matrix4 turn;
    Matrix4 back;
    if (axis == HingeAxis::Y) {
        to.SetTranslation(-hinge.x, 0.0, -hinge.z);
        turn.SetRotationY(angle);
        back.SetTranslation(hinge.x, 0.0, hinge.z);
    } else {
        to.SetTranslation(0.0, -hinge.y, -hinge.z);
        turn.SetRotationX(angle);
        back.SetTranslation(0.0, hinge.y, hinge.z);
    }
    return to.PreMultiply(turn).PreMultiply(back);
}

// Hinge i sits on the edge of strip j that faces the attached edge, j counted from the
// attached edge; the turn carries strip j and every strip beyond it. The unattached
// corner is corner 1 (top-right) about Y and corner 2 (bottom-right) about X.
void CurlStrips(std::vector<QuadFace>& strips, double t, bool fromFirst, bool negate,
                HingeAxis axis) {
    const std::size_t n = strips.size();
    if (n < 2) {
        return;
    }
    const double bend = t * kPi / static_cast<double>(n - 1);
    const std::size_t lastCorner = axis == HingeAxis::Y ? 1 : 2;
    // A positive turn swings the strips after a first-edge hinge towards the eye; from
    // the other edge the same swing needs the opposite sense.
    const bool positive = fromFirst != negate;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = fromFirst ? i : n - 1 - i;
        if (strips[j].corners.size() != 4) {
            continue;
        }
        const double step = StepAngle(i, t, bend);
        const Vector3D hinge = strips[j].corners[fromFirst ? 0 : lastCorner];
        const Matrix4 m = HingeTurn(axis, hinge, positive ? step : -step);
        if (fromFirst) {
            for (std::size_t k = j; k < n; ++k) {
                strips[k].Transform(m);
            }
        } else {
            for (std::size_t k = 0; k <= j; ++k) {
                strips[k].Transform(m);
            }
        }
    }
}

// The page's creep towards its attached edge, in view units (2 / W of them to a pixel).
Matrix4 Creep(int32_t edge, double t, int32_t width, int32_t height) {
    Matrix4 m;
    m.SetIdentity();
    const double across = width > 0 ? 2.0 / width * kCreepPixels * t : 0.0;
    const double down = height > 0 ? 2.0 / height * kCreepPixels * t : 0.0;
    switch (edge) {
    case AttachedLeft:
        m.m[0][3] = -across;
        break;
    case AttachedRight:
        m.m[0][3] = across;
        break;
    case AttachedTop:
        m.m[1][3] = down;
        break;
    case AttachedBottom:
        m.m[1][3] = -down;
        break;
    default:
        break; // an edge the choice does not offer does not creep
    }
    return m;
}

} // namespace

D3DPageCurl::D3DPageCurl() : TransitionEffect(kD3DPageCurlDescription) {
}

bool D3DPageCurl::DrawFrame(FrameContext& frame) {
    using P = D3DPageCurlParam;
    const int32_t edge = frame.params.Choice(P::PeelEdge);
    const bool away = frame.params.Bool(P::PeelBack);
    const float fog = frame.params.Float(P::Fog);
    const float glow = frame.params.Float(P::Glow);

    if (frame.AtProgressEdge()) {
        return true; // the scene is drawn at t = 0 exactly: the flat page
    }
    const double t = frame.t;
    // Only fog starts the glow: glow alone leaves the page plain.
    if (fog > 0.0f) {
        frame.glow.Apply(frame.views.a, nullptr, t, fog, glow, frame.allocator);
    }
    const ImageBuffer* page = frame.glow.First(&frame.views.a);
    frame.DrawBackground();

    // Edges above 1 (and values past the list) use horizontal strips.
    const bool horizontal = edge > AttachedRight;
    QuadMesh sheet = frame.ScreenGrid({
        .cols = horizontal ? 1 : kStrips,
        .rows = horizontal ? kStrips : 1,
        .front = page,
        .back = page,
        .backMirror = kSeenThrough,
    });
    std::vector<QuadFace> strips = sheet.Faces();
    if (horizontal) {
        CurlStripsAboutX(&strips, t, edge == AttachedTop, away);
    } else {
        CurlStripsAboutY(&strips, t, edge == AttachedLeft, away);
    }
    frame.renderer.SetWorldMatrix(Creep(edge, t, frame.views.d.width, frame.views.d.height));
    frame.renderer.DrawFaces(strips, kFaceWarpMode);
    return true;
}

void D3DPageCurl::CurlStripsAboutY(std::vector<QuadFace>* strips, double t, bool fromFirst,
                                   bool negate) {
    CurlStrips(*strips, t, fromFirst, negate, HingeAxis::Y);
}

void D3DPageCurl::CurlStripsAboutX(std::vector<QuadFace>* strips, double t, bool fromFirst,
                                   bool negate) {
    CurlStrips(*strips, t, fromFirst, negate, HingeAxis::X);
}

} // namespace veltrane
