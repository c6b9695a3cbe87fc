/*
 * Holds the frame steps that several renders share. Typed host reads fill a zeroed value, and
 * MapParam turns raw 0..1 values into working ranges. FrameViews swaps the leaving and arriving
 * frames when reverse is on. SetUpRenderer adds a light that lives on the render's stack, so a
 * FrameScope must outlive every draw that follows and take the light out of the renderer's list on
 * each way out.
 */
#include "effects/EffectFrame.h"

#include "render3d/RenderTarget.h"

namespace veltrane {
namespace {

// `value{}` zeroes both words, so a field the host leaves unwritten reads as 0, 0.0f or false.
ParamValue Read(IRenderHost* host, int index, ParamType type) {
    ParamValue value{};
    host->GetParam(index, &value, type); // the host's answer carries nothing we use
    return value;
}

} // namespace

float ReadFloat(IRenderHost* host, int index) {
    return Read(host, index, ParamType::Float).number;
}

int32_t ReadChoice(IRenderHost* host, int index) {
    return Read(host, index, ParamType::Choice).index;
}

bool ReadBool(IRenderHost* host, int index) {
    return Read(host, index, ParamType::Bool).flag != 0;
}

// For example, raw 0.25 with scale 28 and offset 2 gives 0.25 * 28 + 2 = 9.0, rounded to float
// only after the double sum.
float MapParam(float raw, double scale, double offset) {
    return static_cast<float>(static_cast<double>(raw) * scale + offset);
}

void FrameViews::Wrap(const FrameDesc* outgoingFrame, const FrameDesc* incomingFrame,
                      FrameDesc* destination, bool reverse) {
    outgoing.WrapFrame(outgoingFrame);
    incoming.WrapFrame(incomingFrame);
    // Only `a` and `b` follow reverse, and the edge copies read them; the background choice reads
    // `outgoing` and `incoming`, which never swap.
    a.WrapFrame(reverse ? incomingFrame : outgoingFrame);
    b.WrapFrame(reverse ? outgoingFrame : incomingFrame);
    d.WrapFrame(destination);
}

FrameScope::~FrameScope() {
    renderer_.ClearLights();
    renderer_.ClearPostEffects();
}

void SetUpRenderer(QuadRenderer& renderer, const ImageBuffer& destination, LinearLight& light,
                   double ambient, double eyeDistance) {
    light.direction = Vector3D{0.0, 0.0, -1.0};
    light.ambient = ambient;
    renderer.SetTarget(destination);
    renderer.AddLight(&light);
    Matrix4 view;
    view.SetPerspective(eyeDistance);
    renderer.SetViewMatrix(view);
}

bool DrawProgressEdge(QuadRenderer& renderer, double t, const FrameViews& views, bool drawsAtZero) {
    // At exactly t = 0, a class with `drawsAtZero` falls through both tests and draws its scene,
    // while any other class copies `a`.
    if (drawsAtZero ? t < 0.0 : t <= 0.0) {
        renderer.DrawBackground(views.a, kBlack);
        return true;
    }
    if (t >= 1.0) {
        renderer.DrawBackground(views.b, kBlack);
        return true;
    }
    return false;
}

void DrawBackgroundChoice(QuadRenderer& renderer, int32_t choice, const FrameViews& views) {
    switch (choice) {
    case 0:
        renderer.DrawBackground(views.outgoing, kBlack);
        break;
    case 1:
        renderer.DrawBackground(views.incoming, kBlack);
        break;
    case 2:
        renderer.FillBackground(kBlack, true);
        break;
    default:
        break;
    }
}

void ScreenCorners(const QuadRenderer& renderer, Vector3D corners[4]) {
    const RenderTarget* target = renderer.target;
    // A target with no pixels yields four corners at the origin rather than reading its aspect.
    if (target == nullptr || target->width <= 0 || target->height <= 0) {
        for (int i = 0; i < 4; ++i) {
            corners[i] = Vector3D{0.0, 0.0, 0.0};
        }
        return;
    }
    // With aspect 1.5 the rectangle runs from x -1.5 to 1.5 and from y 1 down to -1.
    const double h = target->aspect;
    corners[0] = Vector3D{-h, 1.0, 0.0};
    corners[1] = Vector3D{h, 1.0, 0.0};
    corners[2] = Vector3D{h, -1.0, 0.0};
    corners[3] = Vector3D{-h, -1.0, 0.0};
}

} // namespace veltrane
