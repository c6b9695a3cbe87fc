// What a transition class is, apart from its per-frame geometry: the answers it gives the
// host (name, flags, descriptor and preset tables) and the choices the common frame steps
// make for it (the order of its parameter reads, light, eye distance, flags, the edges of
// the transition, reverse and background). One constant description per class stands
// beside its tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "effects/EffectTables.h"

namespace veltrane {

// Flags answered by the classes whose background choice offers transparency, and by
// the four whose background is always the incoming clip.
inline constexpr int32_t kLayeredFlags = 6;
inline constexpr int32_t kOpaqueFlags = 2;

// A parameter the class does not have.
inline constexpr int kNoParam = -1;

// The most parameters a class may have: a frame keeps their values in a fixed array.
inline constexpr std::size_t kMaxEffectParams = 16;

namespace detail {
// Not constexpr on purpose: reaching it while a description compiles stops the build,
// with this function's name in the compiler's message.
inline void read_order_must_name_every_parameter_once() {
}
} // namespace detail

// The order in which a render asks the host for its K parameters, each exactly once.
// Evaluated at compile time: an order that misses a parameter, names one twice or names
// one the class does not have fails to compile.
template <std::size_t K> consteval std::array<int, K> MakeReadOrder(std::array<int, K> order) {
    static_assert(K <= kMaxEffectParams, "more parameters than a frame keeps");
    std::array<bool, K> seen{};
    for (const int index : order) {
        if (index < 0 || static_cast<std::size_t>(index) >= K ||
            seen[static_cast<std::size_t>(index)]) {
            detail::read_order_must_name_every_parameter_once();
        }
        seen[static_cast<std::size_t>(index)] = true;
    }
    return order;
}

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

// What a render does and answers when the host refuses it memory during a frame.
enum class RefusedMemory {
    StillDraws,          // the frame is drawn without what was refused; the answer is true
    EndsAfterBackground, // the frame stops with its background drawn and answers false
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
    std::span<const int> readOrder; // every parameter index once (MakeReadOrder)
    AmbientLight ambient;
    double eyeDistance; // of the perspective view
    RendererFlags rendererFlags;
    ProgressEdge edge;
    int reverseParam;    // a Bool, or kNoParam
    int backgroundParam; // a Choice over kBackgroundLabels, or kNoParam: always the arriving clip
    UnlistedBackground unlistedBackground = UnlistedBackground::DrawsNothing;
    RefusedMemory refusedMemory = RefusedMemory::StillDraws;
};

} // namespace veltrane
