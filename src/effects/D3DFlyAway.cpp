#include "effects/D3DFlyAway.h"

#include <array>
#include <cmath>
#include <memory>
#include <new>

#include "effects/D3DFlyAwayParams.h"
#include "effects/GlowSize.h"
#include "imaging/ImageOps.h"
#include "render3d/MathUtil.h"
#include "render3d/PRLumbrexEffect.h"
#include "render3d/QuadFace.h"
#include "render3d/RenderTarget.h"

namespace veltrane {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
// Distance raw p flies the card 100 (0.9 p + 0.1) units deep by the end.
constexpr double kDepthPerDistance = double(0.9f);
constexpr double kLeastDepth = double(0.1f);
constexpr double kFullDepth = 100.0;
// Extra half turns about y: the truncation of p * 2.9, so 0, 1 or 2 over the slider.
constexpr double kHalfTurnsPerDistance = double(2.9f);
// The sideways drift per unit of depth, towards the target point.
constexpr double kDriftPerDepth = double(0.3f);

Matrix4 FlightMatrix(double t, float distance, float targetX, float targetY, double aspect) {
    const double f = kDepthPerDistance * distance + kLeastDepth;
    const int32_t halfTurns = TruncateToInt32(distance * kHalfTurnsPerDistance);
    // sqrt(2t) rushes the start of the flight; from t = 0.5 on k t runs on as t.
    const double k = t < 0.5 ? std::sqrt(2.0 * t) : 1.0;
    const double depth = k * (f * t * kFullDepth);
    // With extra half turns the turn about x starts slowly too.
    const double e = halfTurns > 0 ? t : 1.0;

    Matrix4 move;
    move.SetTranslation((targetX - 0.5) * aspect * depth * kDriftPerDepth,
                        (targetY - 0.5) * depth * -kDriftPerDepth, -depth);
    Matrix4 turnX;
    turnX.SetRotationX(t * kPi * k * e);
    // At t = 1 an odd number of quarter turns: the card stands edge-on.
    Matrix4 turnY;
    turnY.SetRotationY((halfTurns * kPi + kHalfPi) * t * k);
    return turnY.PreMultiply(turnX).PreMultiply(move);
}

} // namespace

D3DFlyAway::D3DFlyAway() : TransitionEffect(kD3DFlyAwayDescription) {
}

bool D3DFlyAway::DrawFrame(FrameContext& frame) {
    using P = D3DFlyAwayParam;
    const float distance = frame.params.Float(P::Distance);
    const ParamValue target = frame.params.Point(P::FlightTarget);
    const float targetX = target.point.x;
    const auto targetY = static_cast<float>(1.0 - target.point.y); // from the top
    const float fog = frame.params.Float(P::Fog);
    const float glow = frame.params.Float(P::Glow);
    const bool vanish = frame.params.Bool(P::Vanish);

    const double t = frame.t;
    if (t <= 0.0) {
        return frame.AtProgressEdge(); // the leaving picture alone
    }
    // The arriving picture goes down first; at the end it is the whole frame.
    frame.DrawBackground();
    if (t >= 1.0) {
        return true;
    }

    const std::array<Vector3D, 4> c = frame.Corners();
    QuadFace card; // no back picture: seen from behind it shows the leaving one too
    card.SetCorners(c[0], c[1], c[2], c[3]);
    card.frontImage = &frame.views.a;

    const double aspect = frame.renderer.target != nullptr ? frame.renderer.target->aspect : 1.0;
    frame.renderer.SetWorldMatrix(FlightMatrix(t, distance, targetX, targetY, aspect));
    frame.renderer.flags |= TwoSided;

    // The glow swells until half-time and then stays at full strength, while its radius
    // keeps growing with t.
    const double s = t < 0.5 ? GlowSwell(t) : 1.0;
    const int32_t radius = TruncateToInt32(t * BloomRadius(frame.views.a.height, fog, s));
    std::unique_ptr<PREffect> effect(new (std::nothrow) PRLumbrexEffect(
        radius, static_cast<float>(glow * s), static_cast<float>(s * fog), frame.allocator));
    if (effect != nullptr) { // without memory for it the card flies without glow
        frame.AddPostEffect(std::move(effect));
    }

    frame.renderer.DrawFace(&card, kFaceWarpMode, false);

    if (vanish) {
        // The whole frame, card included, fades to the arriving picture as t^2.
        const auto arriving = static_cast<float>(t * t);
        const auto rest = static_cast<float>(1.0 - arriving);
        ImageOps().Blend(&frame.views.b, &frame.views.d, &frame.views.d, arriving, rest);
    }
    return true;
}

} // namespace veltrane
