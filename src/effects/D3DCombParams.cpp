#include "effects/D3DCombParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

// The defaults are exactly the first preset, "Aluminum Sticks", and GetParamInfo hands
// the host both words of each (DefaultWrite::WholeValue below).
constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 切片 (slices): number of teeth
    FloatParam(kSlicesName, 1.0f, 1.0f, 30.0f, Slider::Count, {0, 0, 48, 30}),
    // 内聚力 (cohesion): how much the teeth's motions overlap in time
    FloatParam(kCohesionName, 0.655f, 0.0f, 100.0f, Slider::Continuous, {66, 0, 48, 30}),
    // 深度 (depth, ends in a blank)
    FloatParam(kDepthName, 0.0f, 0.0f, 100.0f, Slider::Continuous, {132, 0, 48, 30}),
    // 定位 (orientation): horizontal or vertical teeth
    ChoiceParam(kOrientationName, 1, kHorizontalVerticalLabels, {198, 0, 114, 20}),
    // 反相 (reverse)
    BoolParam(kReverseName, true, {198, 60, 66, 10}),
    // 伸展 (stretch)
    BoolParam(kStretchName, false, {264, 60, 60, 10}),
    // 飞行速度 (flight speed): signed fly distance of the teeth
    FloatParam("\xB7\xC9\xD0\xD0\xCB\xD9\xB6\xC8", 0.64f, -100.0f, 100.0f, Slider::Continuous,
               {0, 90, 48, 30}),
    // 飞行延迟 (flight delay): the share of a tooth's time spent turning
    FloatParam("\xB7\xC9\xD0\xD0\xD1\xD3\xB3\xD9", 0.07f, 0.0f, 100.0f, Slider::Continuous,
               {66, 90, 48, 30}),
    // 角度 (angle): how far each tooth turns, up to a quarter turn
    FloatParam("\xBD\xC7\xB6\xC8", 0.225f, 0.0f, 90.0f, Slider::Continuous, {132, 90, 48, 30}),
    // 雾 (fog): bloom of the glow
    FloatParam(kFogName, 1.0f, 0.0f, 100.0f, Slider::Continuous, {198, 90, 48, 30}),
    // 发光 (glow): tone of the glow
    FloatParam(kGlowName, 0.51f, 0.0f, 100.0f, Slider::Continuous, {264, 90, 48, 30}),
});
constexpr std::size_t K = kParams.size();
static_assert(K == D3DCombParam::Count);

// One string offered twice, with identical values.
constexpr const char kPastelsRight[] = "Pastels Right";

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);
constexpr PresetRow<K> kPastelsRightRow = kUntuned;

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    // Also the descriptor defaults
    {"Aluminum Sticks",
     MakePreset<K>(FloatValue(1.0f), FloatValue(0.655f), FloatValue(0.0f), ChoiceValue(1),
                   BoolValue(true), BoolValue(false), FloatValue(0.64f), FloatValue(0.07f),
                   FloatValue(0.225f), FloatValue(1.0f), FloatValue(0.51f))},
    {"Closing Horizontal Combs", kUntuned},
    {"Closing Vertical Combs", kUntuned},
    {"Dagwood Sandwich", kUntuned},
    {"Fly Away", kUntuned},
    {"Fly In", kUntuned},
    {"Knitting", kUntuned},
    {"Lincoln Logs", kUntuned},
    {"Metal Shades",
     MakePreset<K>(FloatValue(0.675f), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0),
                   BoolValue(true), BoolValue(false), FloatValue(0.0f), FloatValue(0.0f),
                   FloatValue(1.0f), FloatValue(0.68f), FloatValue(0.945f))},
    {"Opening Horizontal Combs", kUntuned},
    {"Opening Vertical Combs", kUntuned},
    {"Paint Roller Left Right", kUntuned},
    {"Paint Roller Up Down", kUntuned},
    {"Painted Sticks", kUntuned},
    // Pastels Right
    {kPastelsRight, kPastelsRightRow},
    // Pastels Right, offered a second time
    {kPastelsRight, kPastelsRightRow},
    {"Picket Fence", kUntuned},
    {"Robot Jaws", kUntuned},
    {"Slide Left", kUntuned},
    {"Unravelling", kUntuned},
});
static_assert(SameWords(kPresetList[0].row, DefaultPreset(kParams)),
              "the defaults are the first preset");

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DCombTables{kParams, kPresets.names, kPresets.values,
                                            DefaultWrite::WholeValue};

constinit const EffectDescription kD3DCombDescription{
    .className = "D3DComb",
    .displayName = "3D Comb",
    .flags = kOpaqueFlags,
    .tables = kD3DCombTables,
    .ambient = {.constant = kJustBelowSixTenths},
    .eyeDistance = 5.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::DrawsAtZero,
    .reverseParam = D3DCombParam::Reverse,
    .backgroundParam = kNoParam,
};

} // namespace veltrane
