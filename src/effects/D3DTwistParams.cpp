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

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    {"Bottom To Top",
     MakePreset<K>(FloatValue(0.0f), FloatValue(0.40000004f), FloatValue(0.0f), FloatValue(0.0f),
                   ChoiceValue(0), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    {"Dutch Doors", kUntuned},
    {"Horizontal Flip", kUntuned},
    {"Horizontal Flip - Painted", kUntuned},
    {"Horizontal Twist", kUntuned},
    {"Left To Right", kUntuned},
    {"Painted Back Flip", kUntuned},
    {"Right To Left", kUntuned},
    {"Rotate Left", kUntuned},
    {"Rotate Right", kUntuned},
    {"Spinning Lights", kUntuned},
    {"Stick Twister", kUntuned},
    {"Top To Bottom", kUntuned},
    {"Tumbling Card",
     MakePreset<K>(FloatValue(0.625f), FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.425f),
                   ChoiceValue(0), BoolValue(true), BoolValue(true), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2))},
    {"Turnstile", kUntuned},
    {"Vertical Twist", kUntuned},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DTwistTables{kParams, kPresets.names, kPresets.values,
                                             DefaultWrite::TypeBytes};

constinit const EffectDescription kD3DTwistDescription{
    .className = "D3DTwist",
    .displayName = "3D Twist",
    .flags = kLayeredFlags,
    .tables = kD3DTwistTables,
    .ambient = {.shadingParam = D3DTwistParam::Shading},
    .eyeDistance = 6.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::DrawsAtZero,
    .reverseParam = D3DTwistParam::Reverse,
    .backgroundParam = D3DTwistParam::Background,
    .unlistedBackground = UnlistedBackground::Transparent,
};

} // namespace veltrane
