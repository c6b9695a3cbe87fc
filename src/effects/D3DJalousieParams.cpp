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

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

// Entry 1 is the one preset name in GB2312 rather than English.
constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    {"Bottom To Top",
     MakePreset<K>(FloatValue(0.695f), FloatValue(0.30500004f), FloatValue(0.0f), ChoiceValue(0),
                   BoolValue(false), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    {"\xB7\xAD\xD7\xAA", kUntuned}, // 翻转 (flip)
    {"Left To Right", kUntuned},
    {"Metal Blinds",
     MakePreset<K>(FloatValue(0.5f), FloatValue(0.655f), FloatValue(0.5f), ChoiceValue(0),
                   BoolValue(false), FloatValue(0.44500002f), FloatValue(0.775f), ChoiceValue(0))},
    {"Revolving Shimmer", kUntuned},
    {"Right To Left", kUntuned},
    {"Ripple Down", kUntuned},
    {"Ripple Left", kUntuned},
    {"Ripple Right", kUntuned},
    {"Ripple Up", kUntuned},
    {"Top To Bottom", kUntuned},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DJalousieTables{kParams, kPresets.names, kPresets.values,
                                                DefaultWrite::TypeBytes};

constinit const EffectDescription kD3DJalousieDescription{
    .className = "D3DJalousie",
    .displayName = "3D Louvers",
    .flags = kLayeredFlags,
    .tables = kD3DJalousieTables,
    .ambient = {.shadingParam = D3DJalousieParam::Shading},
    .eyeDistance = 6.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::CopiesAtZero,
    .reverseParam = D3DJalousieParam::Reverse,
    .backgroundParam = D3DJalousieParam::Background,
};

} // namespace veltrane
