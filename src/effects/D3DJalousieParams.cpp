#include "effects/D3DJalousieParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 底纹 (shading): raw 1 means no ambient light
    FloatParam(kShadingName, 0.5f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 切片 (slices): number of slats
    FloatParam(kSlicesName, 1.0f, 1.0f, 30.0f, Slider::Count, {66, 0, 48, 30}),
    // 内聚力 (cohesion): how much the slats' turns overlap in time
    FloatParam(kCohesionName, 0.85f, 0.0f, 100.0f, Slider::Continuous, {132, 0, 48, 30}),
    // 定位 (orientation): horizontal or vertical slats
    ChoiceParam(kOrientationName, 0, kHorizontalVerticalLabels, {198, 0, 114, 20}),
    // 反相 (reverse)
    BoolParam(kReverseName, false, {198, 60, 114, 10}),
    // 雾 (fog): bloom of the glow
    FloatParam(kFogName, 0.855f, 0.0f, 100.0f, Slider::Continuous, {0, 90, 48, 30}),
    // 发光 (glow): tone of the glow
    FloatParam(kGlowName, 1.0f, 0.0f, 100.0f, Slider::Continuous, {66, 90, 48, 30}),
    // 背景 (background)
    ChoiceParam(kBackgroundName, 0, kBackgroundLabels, {198, 120, 114, 20}),
});
constexpr std::size_t K = kParams.size();
static_assert(K == D3DJalousieParam::Count);

// "Bottom To Top" and "Metal Blinds" are given. Slat 0 is the bottom (or left) one (a
// frame's row 0 is the bottom of the picture), so without reverse the wave of turning slats
// runs up (or right) across the frame: the given "Bottom To Top" is that motion. Reverse
// plays a row backwards, so every left/right pair and the ripples up and down below are one
// row and its reversal, and "Top To Bottom", a row of its own, runs down the frame reversed.
constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    {"Bottom To Top",
     MakePreset<K>(FloatValue(0.695f), FloatValue(0.30500004f), FloatValue(0.0f), ChoiceValue(0),
                   BoolValue(false), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    // 翻转 (flip): the whole picture as one panel flips over its horizontal centre line
    // against transparent black, darkening as it stands edge-on.
    {"\xB7\xAD\xD7\xAA",
     MakePreset<K>(FloatValue(0.5f), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0),
                   BoolValue(false), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2))},
    // Nine vertical slats in strict turn, the wave running from the left edge to the right.
    {"Left To Right",
     MakePreset<K>(FloatValue(0.695f), FloatValue(0.30500004f), FloatValue(0.0f), ChoiceValue(1),
                   BoolValue(false), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    {"Metal Blinds",
     MakePreset<K>(FloatValue(0.5f), FloatValue(0.655f), FloatValue(0.5f), ChoiceValue(0),
                   BoolValue(false), FloatValue(0.44500002f), FloatValue(0.775f), ChoiceValue(0))},
    // Twelve vertical slats turning almost together under a glow that swells and fades.
    {"Revolving Shimmer",
     MakePreset<K>(FloatValue(0.3f), FloatValue(0.38f), FloatValue(0.8f), ChoiceValue(1),
                   BoolValue(false), FloatValue(0.6f), FloatValue(0.9f), ChoiceValue(0))},
    // "Left To Right" reversed: the wave runs from the right edge to the left.
    {"Right To Left",
     MakePreset<K>(FloatValue(0.695f), FloatValue(0.30500004f), FloatValue(0.0f), ChoiceValue(1),
                   BoolValue(true), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    // Thirty thin slats under low light; a dark ripple some six slats wide runs down the
    // frame.
    {"Ripple Down",
     MakePreset<K>(FloatValue(0.8f), FloatValue(1.0f), FloatValue(0.7f), ChoiceValue(0),
                   BoolValue(true), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    // Thirty thin vertical slats; the wave runs from the right edge to the left.
    {"Ripple Left",
     MakePreset<K>(FloatValue(0.8f), FloatValue(1.0f), FloatValue(0.7f), ChoiceValue(1),
                   BoolValue(true), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    // The same wave from the left edge to the right.
    {"Ripple Right",
     MakePreset<K>(FloatValue(0.8f), FloatValue(1.0f), FloatValue(0.7f), ChoiceValue(1),
                   BoolValue(false), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    // Thirty thin slats; the wave runs up the frame.
    {"Ripple Up",
     MakePreset<K>(FloatValue(0.8f), FloatValue(1.0f), FloatValue(0.7f), ChoiceValue(0),
                   BoolValue(false), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    // Six broad slats tumbling from the top edge down (reversed), two or three turning at a
    // time: a dark rolling wave runs down the frame.
    {"Top To Bottom",
     MakePreset<K>(FloatValue(0.6f), FloatValue(0.19f), FloatValue(0.35f), ChoiceValue(0),
                   BoolValue(true), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DJalousieTables{kParams, kPresets.names, kPresets.values,
                                                DefaultWrite::TypeBytes};

// The render asks the host for the parameters in this order, each once, at its start.
namespace {
using P = D3DJalousieParam;
constexpr auto kReadOrder = MakeReadOrder<K>({P::Shading, P::Slices, P::Cohesion, P::Orientation,
                                              P::Reverse, P::Background, P::Fog, P::Glow});
} // namespace

constinit const EffectDescription kD3DJalousieDescription{
    .className = "D3DJalousie",
    .displayName = "3D Louvers",
    .flags = kLayeredFlags,
    .tables = kD3DJalousieTables,
    .readOrder = kReadOrder,
    .ambient = {.shadingParam = D3DJalousieParam::Shading},
    .eyeDistance = 6.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::CopiesAtZero,
    .reverseParam = D3DJalousieParam::Reverse,
    .backgroundParam = D3DJalousieParam::Background,
};

} // namespace veltrane
