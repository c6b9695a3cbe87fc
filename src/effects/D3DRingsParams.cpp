#include "effects/D3DRingsParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 底纹 (shading): raw 1 means no ambient light
    FloatParam(kShadingName, 0.5f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 画框 (frames): number of rings
    FloatParam("\xBB\xAD\xBF\xF2", 0.2f, 1.0f, 15.0f, Slider::Count, {66, 0, 48, 30}),
    // 内聚力 (cohesion): how much the rings' turns overlap in time
    FloatParam(kCohesionName, 0.45f, 0.0f, 100.0f, Slider::Continuous, {132, 0, 48, 30}),
    // 深度 (depth, ends in a blank): amount of camera sway
    FloatParam(kDepthName, 0.6f, 0.0f, 100.0f, Slider::Continuous, {198, 0, 48, 30}),
    // 倾斜 (tilt): the point the camera sways towards
    PointParam(kTiltName, 0.2f, 0.9f, {0, 90, 180, 30}),
    // 旋转 (rotation): rings turn about the horizontal or the vertical axis
    ChoiceParam(kRotationName, 0, kVerticalHorizontalLabels, {198, 90, 80, 20}),
    // 反相 (reverse)
    BoolParam(kReverseName, true, {198, 140, 80, 10}),
    // 背景 (background)
    ChoiceParam(kBackgroundName, 2, kBackgroundLabels, {0, 180, 114, 20}),
});
constexpr std::size_t K = kParams.size();
static_assert(K == D3DRingsParam::Count);

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    {"Cascading Frames",
     MakePreset<K>(FloatValue(0.38f), FloatValue(0.39499998f), FloatValue(0.495f), FloatValue(0.0f),
                   PointValue(0.39534885f, 0.44186047f), ChoiceValue(0), BoolValue(false),
                   ChoiceValue(0))},
    {"Entering Turnstiles", kUntuned},
    {"Floating Picture", kUntuned},
    {"Four Flips", kUntuned},
    {"Frames In Space!",
     MakePreset<K>(FloatValue(0.465f), FloatValue(0.39499998f), FloatValue(0.495f),
                   FloatValue(0.25f), PointValue(0.872093f, 0.11627907f), ChoiceValue(0),
                   BoolValue(false), ChoiceValue(2))},
    {"Grow From Center", kUntuned},
    {"Mower", kUntuned},
    {"Rotate Into Center", kUntuned},
    {"Rotating Warp", kUntuned},
    {"Simple Flip", kUntuned},
    {"Triple Doors", kUntuned},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DRingsTables{kParams, kPresets.names, kPresets.values,
                                             DefaultWrite::TypeBytes};

constinit const EffectDescription kD3DRingsDescription{
    .className = "D3DRings",
    .displayName = "3D Rotating Frames",
    .flags = kLayeredFlags,
    .tables = kD3DRingsTables,
    .ambient = {.shadingParam = D3DRingsParam::Shading},
    .eyeDistance = 6.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::CopiesAtZero,
    .reverseParam = D3DRingsParam::Reverse,
    .backgroundParam = D3DRingsParam::Background,
};

} // namespace veltrane
