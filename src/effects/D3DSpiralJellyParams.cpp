#include "effects/D3DSpiralJellyParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

// How the tiles tip while they bounce.
constexpr auto kTipLabels = std::to_array<const char*>({
    "\xCE\xDE",         // 无 (none)
    "\xB4\xB9\xD6\xB1", // 垂直 (vertical: about the X axis)
    "\xCB\xAE\xC6\xBD", // 水平 (horizontal: about the Y axis)
});

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 列 (columns)
    FloatParam(kColumnsName, 0.4f, 1.0f, 20.0f, Slider::Count, {0, 0, 48, 30}),
    // 行 (rows)
    FloatParam(kRowsName, 0.4f, 1.0f, 20.0f, Slider::Count, {66, 0, 48, 30}),
    // 内聚力 (cohesion): how much the tiles' motions overlap in time
    FloatParam(kCohesionName, 0.95f, 0.0f, 100.0f, Slider::Continuous, {132, 0, 48, 30}),
    // 深度 (depth, ends in a blank)
    FloatParam(kDepthName, 0.0f, 0.0f, 100.0f, Slider::Continuous, {198, 0, 48, 30}),
    // 旋转 (rotation): tip mode
    ChoiceParam(kRotationName, 0, kTipLabels, {0, 90, 114, 20}),
    // 反相 (reverse)
    BoolParam(kReverseName, false, {0, 145, 114, 10}),
    // 背景 (background)
    ChoiceParam(kBackgroundName, 0, kBackgroundLabels, {132, 90, 114, 20}),
});
constexpr std::size_t K = kParams.size();
static_assert(K == D3DSpiralJellyParam::Count);

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    {"Blow Left", MakePreset<K>(FloatValue(0.795f), FloatValue(0.0f), FloatValue(0.895f),
                                FloatValue(0.0f), ChoiceValue(0), BoolValue(true), ChoiceValue(1))},
    {"Coming In Fast", kUntuned},
    {"Four Bounces", kUntuned},
    {"Shake N Swirl",
     MakePreset<K>(FloatValue(1.0f), FloatValue(0.114999995f), FloatValue(0.98999995f),
                   FloatValue(0.0f), ChoiceValue(1), BoolValue(true), ChoiceValue(1))},
    {"Shake Up", kUntuned},
    {"Six Pack", kUntuned},
    {"Spiral In", kUntuned},
    {"Spiral Out", kUntuned},
    {"Take Down", kUntuned},
    {"Wave From Left", kUntuned},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DSpiralJellyTables{kParams, kPresets.names, kPresets.values,
                                                   DefaultWrite::TypeBytes};

constinit const EffectDescription kD3DSpiralJellyDescription{
    .className = "D3DSpiralJelly",
    .displayName = "3D Spiral Bounce",
    .flags = kLayeredFlags,
    .tables = kD3DSpiralJellyTables,
    .ambient = {.constant = double(0.7f)},
    .eyeDistance = 6.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::CopiesAtZero,
    .reverseParam = D3DSpiralJellyParam::Reverse,
    .backgroundParam = D3DSpiralJellyParam::Background,
};

} // namespace veltrane
