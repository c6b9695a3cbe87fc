// What a transition class is, apart from its per-frame geometry: the answers it gives the
// host (name, flags, descriptor and preset tables) and the choices the common frame steps
// make for it (light, eye distance, flags, the edges of the transition, reverse and
// background). One constant description per class stands beside its tables.
#pragma once

#include <cstdint>

#include "effects/EffectTables.h"

namespace veltrane {

// Flags answered by the classes whose background choice offers transparency, and by
// the four whose background is always the incoming clip.
inline constexpr int32_t kLayeredFlags = 6;
inline constexpr int32_t kOpaqueFlags = 2;

// A parameter the class does not have.
inline constexpr int kNoParam = -1;

// When a render stops early and copies a whole clip instead of drawing its scene.
enum class ProgressEdge {
    CopiesAtZero, // t <= 0 copies the leaving clip, t >= 1 the arriving one
    DrawsAtZero,  // the scene is drawn at t = 0 exactly; only t < 0 copies the leaving clip
};

// What the render does with the renderer's flags word when it sets the renderer up.
enum class RendererFlags {
    TwoSided,  // assigned TwoSided on every frame
    LeftAlone, // never touched: keeps the value of construction (or what the class sets)
};

// A background choice the host's three labels do not offer.
enum class UnlistedBackground {
    DrawsNothing, // the destination keeps what the host delivered
    Transparent,  // treated as the third label, transparent black
};

// An ambient several classes give their light: the double whose bits are
// 3FE3333330000000, a little below both the double and the single-precision 0.6.
inline constexpr double kJustBelowSixTenths = 0.5999999940395355;

// The light's ambient term: a constant, or the shading parameter's raw value p mapped to
// 1 - p when that lies in 0..1 and to 0 otherwise.
struct AmbientLight {
    double constant = 0.0;
    int shadingParam = kNoParam;
};

struct EffectDescription {
    const char* className;   // the C++ class, for tests and tools
    const char* displayName; // what GetName answers
    int32_t flags;           // what GetFlags answers
    const EffectTables& tables;
    AmbientLight ambient;
    double eyeDistance; // of the perspective view
    RendererFlags rendererFlags;
    ProgressEdge edge;
    int reverseParam;    // a Bool, or kNoParam
    int backgroundParam; // a Choice over kBackgroundLabels, or kNoParam: always the arriving clip
    UnlistedBackground unlistedBackground = UnlistedBackground::DrawsNothing;
};

} // namespace veltrane
