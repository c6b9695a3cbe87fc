// The steps every frame render shares: reading and mapping parameters, the views of
// the three frames with the reverse option, the renderer's set-up, the frames at the
// edges of the transition, the background choice, the screen rectangle's corners, and
// the clean-up that must happen on every way out.
#pragma once

#include <cstdint>

#include "imaging/ImageBuffer.h"
#include "render3d/LinearLight.h"
#include "render3d/QuadRenderer.h"
#include "render3d/Vector3D.h"
#include "veltrane/FrameRecords.h"
#include "veltrane/HostInterfaces.h"

namespace veltrane {

inline constexpr uint32_t kBlack = 0x000000;
// Every face is drawn with bilinear sampling and smoothed slanted edges.
inline constexpr int32_t kFaceWarpMode = static_cast<int32_t>(0x80000002u);

// Raw parameter reads. Each parameter is read once, by the type its descriptor declares.
float ReadFloat(IRenderHost* host, int index);
int32_t ReadChoice(IRenderHost* host, int index);
bool ReadBool(IRenderHost* host, int index);

// A raw 0..1 value mapped to raw * scale + offset in double precision, then kept in
// single precision as every mapped parameter is.
float MapParam(float raw, double scale, double offset);

// The three frames as views. With reverse on, `a` shows the incoming and `b` the
// outgoing frame; `outgoing` and `incoming` always show the host's frames as given.
struct FrameViews {
    ImageBuffer a;
    ImageBuffer b;
    ImageBuffer d;
    ImageBuffer outgoing;
    ImageBuffer incoming;

    void Wrap(const FrameDesc* outgoingFrame, const FrameDesc* incomingFrame,
              FrameDesc* destination, bool reverse);
};

// Empties the renderer's light and post-effect lists when the frame render ends, on
// every way out: the light lives on the render's stack and must not outlive it.
class FrameScope {
public:
    explicit FrameScope(QuadRenderer& renderer) : renderer_(renderer) {}
    ~FrameScope();
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    QuadRenderer& renderer_;
};

// Points the renderer at the destination, adds the light (direction (0, 0, -1), the
// effect's ambient) and sets the perspective view for the eye distance. Flags are left
// to the caller: most effects assign TwoSided, some never touch them.
void SetUpRenderer(QuadRenderer& renderer, const ImageBuffer& destination, LinearLight& light,
                   double ambient, double eyeDistance);

// The frames outside the transition: at t <= 0 (t < 0 with `drawsAtZero`) the picture
// that leaves, at t >= 1 the one that arrives. Answers true when it drew one of them and
// the render should finish.
bool DrawProgressEdge(QuadRenderer& renderer, double t, const FrameViews& views, bool drawsAtZero);

// The background choice: 0 the host's outgoing frame, 1 its incoming frame, 2 transparent
// black. Any other value draws nothing and leaves the destination as the host gave it.
void DrawBackgroundChoice(QuadRenderer& renderer, int32_t choice, const FrameViews& views);

// The screen rectangle's corners c0 top-left, c1 top-right, c2 bottom-right, c3
// bottom-left at z 0, with x spanning the target's aspect; all at the origin when the
// renderer has no target with pixels.
void ScreenCorners(const QuadRenderer& renderer, Vector3D corners[4]);

} // namespace veltrane
