/*
 * Draws the magic-carpet frame: it maps the sliders, eases progress, lays the outgoing picture on
 * both sides of 60 horizontal strips, bends the sheet, then spins it and waves each strip
 * backward. The bend must come before the wave, because the wave reads the depth the bend writes.
 */
#include "effects/D3DWave.h"

#include <cmath>

#include "effects/D3DWaveParams.h"
#include "render3d/MathUtil.h"
#include "render3d/QuadMesh.h"

namespace veltrane {
namespace {

constexpr double kEasePower = double(1.8f);
constexpr double kEaseEdge = double(0.4f);
constexpr int kStrips = 60;
constexpr double kTwoPi = 6.283185307179586;

} // namespace

D3DWave::D3DWave() : TransitionEffect(kD3DWaveDescription) {
}

bool D3DWave::DrawFrame(FrameContext& frame) {
    using Param = D3DWaveParam;
    const float tilt = MapParam(frame.params.Float(Param::Tilt), 2.0, -1.0);
    const float delay = MapParam(frame.params.Float(Param::Delay), 0.5, double(0.01f));
    const float depth = MapParam(frame.params.Float(Param::Depth), 15.0, 5.0);

    if (frame.AtProgressEdge()) {
        return true;
    }
    const double eased = EaseInOut(frame.t, kEasePower, kEaseEdge);
    frame.DrawBackground();

    const FrameViews& views = frame.views;
    QuadMesh carpet = frame.ScreenGrid({
        .cols = 1,
        .rows = kStrips,
        .front = &views.a,
        .back = &views.a,
        .backMirror = MirrorLeftRight,
    });

    // The sheet bends during the delay window, then flies.
    const double p = delay;
    // With delay 0.07, eased 0.035 gives bend k = 0.5 and flight a = 0, while eased 0.535 gives k
    // = 1 and a = 0.465 / 0.93 = 0.5.
    const double k = eased <= p ? eased / p : 1.0;
    const double a = eased <= p ? 0.0 : (eased - p) / (1.0 - p);
    frame.renderer.SetWorldMatrix(SpinMatrix(a, tilt));

    ShapeCarpet(&carpet, k);
    if (a > 0.0) {
        for (QuadFace& face : carpet.faces) {
            WaveFace(&face, a, depth);
        }
    }
    frame.renderer.DrawMesh(&carpet, kFaceWarpMode);
    return true;
}

void D3DWave::ShapeCarpet(QuadMesh* mesh, double k) {
    // The old depth is replaced: k = 0 leaves the sheet flat, and k = 1 gives the full arcsine
    // bend.
    MapCorners(*mesh, [k](Vector3D c) { return Vector3D{c.x, c.y, k * std::asin(c.y)}; });
}

Matrix4 D3DWave::SpinMatrix(double a, double b) {
    const double theta = a * kTwoPi * b;
    Matrix4 m;
    m.SetZero();
    m.m[0][0] = std::cos(theta);
    m.m[0][1] = std::sin(theta);
    m.m[1][0] = -std::sin(theta);
    m.m[1][1] = std::cos(theta);
    m.m[2][2] = 1.0;
    m.m[3][3] = 1.0;
    return m;
}

void D3DWave::WaveFace(QuadFace* face, double a, double b) {
    // At a = 1 the height scale s is 0, so every strip ends flat at its height.
    const double s = 1.0 - a * a;
    MapCorners(*face, [a, b, s](Vector3D c) {
        c.z -= a * b;
        c.y = s * std::sin(c.z);
        return c;
    });
}

} // namespace veltrane
