#include "effects/D3DTwistParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 底纹 (shading): raw 1 means no ambient light
    FloatParam(kShadingName, 0.0f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 切片 (slices): number of strips
    FloatParam(kSlicesName, 0.6f, 1.0f, 40.0f, Slider::Count, {66, 0, 48, 30}),
    // 内聚力 (cohesion): how much the strips' turns overlap in time
    FloatParam(kCohesionName, 0.85f, 0.0f, 100.0f, Slider::Continuous, {132, 0, 48, 30}),
    // 深度 (depth, ends in a blank)
    FloatParam(kDepthName, 0.25f, 0.0f, 100.0f, Slider::Continuous, {198, 0, 48, 30}),
    // 轴 (axis)
    ChoiceParam("\xD6\xE1", 0, kVerticalHorizontalLabels, {0, 90, 114, 20}),
    // 转动 (turn)
    BoolParam(kTurnName, true, {132, 90, 114, 10}),
    // 翻转 (flip)
    BoolParam("\xB7\xAD\xD7\xAA", false, {132, 120, 114, 10}),
    // 反相 (reverse)
    BoolParam(kReverseName, false, {132, 150, 114, 10}),
    // 雾 (fog): bloom of the glow
    FloatParam(kFogName, 0.0f, 0.0f, 100.0f, Slider::Continuous, {0, 150, 48, 30}),
    // 发光 (glow): tone of the glow
    FloatParam(kGlowName, 0.0f, 0.0f, 100.0f, Slider::Continuous, {66, 150, 48, 30}),
    // 背景 (background)
    ChoiceParam(kBackgroundName, 0, kBackgroundLabels, {132, 190, 114, 20}),
});
constexpr std::size_t K = kParams.size();
static_assert(K == D3DTwistParam::Count);

// "Bottom To Top" and "Tumbling Card" are given. Strip 0 is the bottom (or left) one (a
// frame's row 0 is the bottom of the picture), so without reverse the twist runs up (or
// right) across the frame; the given "Bottom To Top" is that motion. Reverse plays a row
// backwards, so each left/right or rotation pair below is one row and its reversal, and
// "Top To Bottom", a row of its own, runs down the frame reversed.
constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    {"Bottom To Top",
     MakePreset<K>(FloatValue(0.0f), FloatValue(0.40000004f), FloatValue(0.0f), FloatValue(0.0f),
                   ChoiceValue(0), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    // The two halves of a split door, the bottom one first, each swinging about its own
    // upright centre line against transparent black.
    {"Dutch Doors",
     MakePreset<K>(FloatValue(0.4f), FloatValue(0.03f), FloatValue(0.3f), FloatValue(0.0f),
                   ChoiceValue(0), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2))},
    // The whole picture as one panel flips over its horizontal centre line.
    {"Horizontal Flip",
     MakePreset<K>(FloatValue(0.5f), FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.0f),
                   ChoiceValue(1), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2))},
    // The same flip under a glow that swells and fades.
    {"Horizontal Flip - Painted",
     MakePreset<K>(FloatValue(0.5f), FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.0f),
                   ChoiceValue(1), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.5f), FloatValue(0.8f), ChoiceValue(2))},
    // Forty upright strips, each turning about its horizontal centre line, twisting the
    // picture like a ribbon about the horizontal axis from left to right.
    {"Horizontal Twist",
     MakePreset<K>(FloatValue(0.3f), FloatValue(1.0f), FloatValue(0.85f), FloatValue(0.2f),
                   ChoiceValue(1), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    // Sixteen upright strips in strict turn, the wave running from the left edge to the
    // right.
    {"Left To Right",
     MakePreset<K>(FloatValue(0.0f), FloatValue(0.40000004f), FloatValue(0.0f), FloatValue(0.0f),
                   ChoiceValue(1), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    // Eight strips twisting almost together while the whole picture makes a full backward
    // somersault about the horizontal screen axis, under a glow.
    {"Painted Back Flip",
     MakePreset<K>(FloatValue(0.3f), FloatValue(0.18f), FloatValue(0.9f), FloatValue(0.3f),
                   ChoiceValue(0), BoolValue(false), BoolValue(true), BoolValue(false),
                   FloatValue(0.4f), FloatValue(0.7f), ChoiceValue(2))},
    // "Left To Right" reversed: the wave runs from the right edge to the left.
    {"Right To Left",
     MakePreset<K>(FloatValue(0.0f), FloatValue(0.40000004f), FloatValue(0.0f), FloatValue(0.0f),
                   ChoiceValue(1), BoolValue(false), BoolValue(false), BoolValue(true),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    // Six strips twisting while the whole picture turns half a turn anticlockwise in the
    // screen plane and backs away a little.
    {"Rotate Left",
     MakePreset<K>(FloatValue(0.2f), FloatValue(0.13f), FloatValue(0.5f), FloatValue(0.3f),
                   ChoiceValue(0), BoolValue(true), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2))},
    // "Rotate Left" reversed: the picture turns clockwise.
    {"Rotate Right",
     MakePreset<K>(FloatValue(0.2f), FloatValue(0.13f), FloatValue(0.5f), FloatValue(0.3f),
                   ChoiceValue(0), BoolValue(true), BoolValue(false), BoolValue(true),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2))},
    // Twenty-four strips twisting as the picture turns, under a strong glow.
    {"Spinning Lights",
     MakePreset<K>(FloatValue(0.3f), FloatValue(0.6f), FloatValue(0.85f), FloatValue(0.25f),
                   ChoiceValue(0), BoolValue(true), BoolValue(false), BoolValue(false),
                   FloatValue(0.8f), FloatValue(1.0f), ChoiceValue(0))},
    // Forty thin upright sticks twisting in a loose wave while the picture turns and recedes.
    {"Stick Twister",
     MakePreset<K>(FloatValue(0.6f), FloatValue(1.0f), FloatValue(0.5f), FloatValue(0.4f),
                   ChoiceValue(1), BoolValue(true), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2))},
    // Eight shaded strips, each turning about its upright centre line, played backwards so
    // that they start from the top with some overlap: a twist runs down the frame.
    {"Top To Bottom",
     MakePreset<K>(FloatValue(0.4f), FloatValue(0.19f), FloatValue(0.3f), FloatValue(0.0f),
                   ChoiceValue(0), BoolValue(false), BoolValue(false), BoolValue(true),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    {"Tumbling Card",
     MakePreset<K>(FloatValue(0.625f), FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.425f),
                   ChoiceValue(0), BoolValue(true), BoolValue(true), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2))},
    // The whole picture as one panel revolves about its upright centre line, pushed back
    // halfway.
    {"Turnstile",
     MakePreset<K>(FloatValue(0.6f), FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.5f),
                   ChoiceValue(0), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2))},
    // Forty flat strips, each turning about its upright centre line, twisting the picture
    // like a ribbon about the vertical axis from bottom to top.
    {"Vertical Twist",
     MakePreset<K>(FloatValue(0.3f), FloatValue(1.0f), FloatValue(0.85f), FloatValue(0.2f),
                   ChoiceValue(0), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DTwistTables{kParams, kPresets.names, kPresets.values,
                                             DefaultWrite::TypeBytes};

// The render asks the host for the parameters in this order, each once, at its start.
namespace {
using P = D3DTwistParam;
constexpr auto kReadOrder =
    MakeReadOrder<K>({P::Shading, P::Slices, P::Cohesion, P::Axis, P::Reverse, P::Background,
                      P::Turn, P::Flip, P::Depth, P::Fog, P::Glow});
} // namespace

constinit const EffectDescription kD3DTwistDescription{
    .className = "D3DTwist",
    .displayName = "3D Twist",
    .flags = kLayeredFlags,
    .tables = kD3DTwistTables,
    .readOrder = kReadOrder,
    .ambient = {.shadingParam = D3DTwistParam::Shading},
    .eyeDistance = 6.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::DrawsAtZero,
    .reverseParam = D3DTwistParam::Reverse,
    .backgroundParam = D3DTwistParam::Background,
    .unlistedBackground = UnlistedBackground::Transparent,
};

} // namespace veltrane
