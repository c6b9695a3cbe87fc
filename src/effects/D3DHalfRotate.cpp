#include "effects/D3DHalfRotate.h"

#include <array>
#include <cmath>
#include <memory>
#include <new>

#include "effects/D3DHalfRotateParams.h"
#include "effects/GlowSize.h"
#include "render3d/MathUtil.h"
#include "render3d/PRLumbrexEffect.h"
#include "render3d/QuadFace.h"
#include "render3d/RenderTarget.h"

namespace veltrane {
namespace {

constexpr double kPi = 3.141592653589793;
// With a distance the turn eases in and out; its power grows from 2.5 to 3.5 with the
// progress itself, so the card leaves its start more gently than it settles.
constexpr double kEasePowerBase = 2.5;
constexpr double kEaseEdge = double(0.45f);
// At distance 1 the card recedes this far at mid-turn (the eye is at 10).
constexpr double kPushAtMidTurn = 100.0;

// The half turn by theta about the hinge (x = hinge about y, or y = hinge about x, in the
// screen plane), the push back, and the drift of -2 hinge V^2 that returns the turned
// card onto the screen at V = 1: the half turn reflects it about the hinge.
Matrix4 CardMatrix(bool aboutY, double hinge, double theta, double v, double push) {
    Matrix4 turn;
    Matrix4 toHinge;
    Matrix4 fromHinge;
    Matrix4 drift;
    const double shift = -2.0 * hinge * v * v;
    if (aboutY) {
        turn.SetRotationY(theta);
        toHinge.SetTranslation(-hinge, 0.0, 0.0);
        fromHinge.SetTranslation(hinge, 0.0, 0.0);
        drift.SetTranslation(shift, 0.0, 0.0);
    } else {
        turn.SetRotationX(theta);
        toHinge.SetTranslation(0.0, -hinge, 0.0);
        fromHinge.SetTranslation(0.0, hinge, 0.0);
        drift.SetTranslation(0.0, shift, 0.0);
    }
    return toHinge.PreMultiply(turn)
        .PreMultiply(fromHinge)
        .PreMultiply(Matrix4::Translation(0.0, 0.0, -push))
        .PreMultiply(drift);
}

} // namespace

D3DHalfRotate::D3DHalfRotate() : TransitionEffect(kD3DHalfRotateDescription) {
}

bool D3DHalfRotate::DrawFrame(FrameContext& frame) {
    using P = D3DHalfRotateParam;
    const float distance = frame.params.Float(P::Distance);
    const float fog = frame.params.Float(P::Fog);
    const float glow = frame.params.Float(P::Glow);
    const int32_t orientation = frame.params.Choice(P::Orientation);
    const float shift = MapParam(frame.params.Float(P::Shift), 4.0, -2.0);
    const bool clockwise = frame.params.Bool(P::Clockwise);

    if (frame.AtProgressEdge()) {
        return true;
    }
    frame.DrawBackground();

    const double t = frame.t;
    const double v = distance > 0.0f ? EaseInOut(t, t + kEasePowerBase, kEaseEdge) : t;

    // Orientation 0 ("horizontal") turns the card about a line parallel to y; any other
    // value about a line parallel to x. The back picture's mirror undoes the half turn's.
    const bool aboutY = orientation == 0;
    const std::array<Vector3D, 4> c = frame.Corners();
    QuadFace card;
    card.SetCorners(c[0], c[1], c[2], c[3]);
    card.frontImage = &frame.views.a;
    card.backImage = &frame.views.b;
    card.backMirror = aboutY ? MirrorLeftRight : MirrorTopBottom;

    const double h = frame.renderer.target != nullptr ? frame.renderer.target->aspect : 1.0;
    // A positive shift moves a vertical hinge right and a horizontal hinge down.
    const double hinge = aboutY ? h * shift : -double(shift);
    const double sense = clockwise ? 1.0 : -1.0;
    frame.renderer.SetWorldMatrix(CardMatrix(aboutY, hinge, kPi * v * sense, v,
                                             kPushAtMidTurn * distance * std::sin(kPi * v)));

    // The glow works on the card's own picture as it is drawn, strongest at mid-turn.
    // Without memory for it the card is drawn plain.
    const double w = GlowSwell(v);
    const int32_t radius = TruncateToInt32(BloomRadius(frame.views.a.height, fog, w));
    std::unique_ptr<PREffect> effect(new (std::nothrow) PRLumbrexEffect(
        radius, static_cast<float>(w * glow), static_cast<float>(w * fog), frame.allocator));
    if (effect != nullptr) {
        frame.AddPostEffect(std::move(effect));
    }

    frame.renderer.DrawFace(&card, kFaceWarpMode, false);
    return true;
}

} // namespace veltrane
