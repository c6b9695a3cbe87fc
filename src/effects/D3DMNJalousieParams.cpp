#include "effects/D3DMNJalousieParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

// The defaults are exactly the first preset, "Double Doors", and GetParamInfo hands the
// host both words of each (DefaultWrite::WholeValue below).
constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 底纹 (shading): raw 1 means no ambient light
    FloatParam(kShadingName, 0.5f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 列 (columns): one single-precision step above 0.1; 2 columns
    FloatParam(kColumnsName, 0.10000001f, 1.0f, 20.0f, Slider::Count, {66, 0, 48, 30}),
    // 行 (rows)
    FloatParam(kRowsName, 0.0f, 1.0f, 20.0f, Slider::Count, {132, 0, 48, 30}),
    // 内聚力 (cohesion): how much the tiles' turns overlap in time
    FloatParam(kCohesionName, 1.0f, 0.0f, 100.0f, Slider::Continuous, {198, 0, 48, 30}),
    // 深度 (depth, ends in a blank): amount of camera sway
    FloatParam(kDepthName, 0.0f, 0.0f, 100.0f, Slider::Continuous, {264, 0, 48, 30}),
    // 旋转 (rotation): tiles turn about the horizontal or the vertical axis
    ChoiceParam(kRotationName, 1, kVerticalHorizontalLabels, {0, 90, 114, 20}),
    // 倾斜 (tilt): the point the camera sways towards
    PointParam(kTiltName, 0.5116279f, 0.41860464f, {132, 90, 180, 30}),
    // 反相 (reverse)
    BoolParam(kReverseName, true, {0, 145, 114, 10}),
    // 背景 (background)
    ChoiceParam(kBackgroundName, 1, kBackgroundLabels, {0, 180, 114, 20}),
});
constexpr std::size_t K = kParams.size();
static_assert(K == D3DMNJalousieParam::Count);

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    // Also the descriptor defaults
    {"Double Doors",
     MakePreset<K>(FloatValue(0.5f), FloatValue(0.10000001f), FloatValue(0.0f), FloatValue(1.0f),
                   FloatValue(0.0f), ChoiceValue(1), PointValue(0.5116279f, 0.41860464f),
                   BoolValue(true), ChoiceValue(1))},
    {"Double Twisters", kUntuned},
    {"Extreme Flip",
     MakePreset<K>(FloatValue(1.0f), FloatValue(0.0f), FloatValue(0.0f), FloatValue(0.675f),
                   FloatValue(0.945f), ChoiceValue(0), PointValue(1.0f, 0.11627907f),
                   BoolValue(false), ChoiceValue(2))},
    {"Floating Flip", kUntuned},
    {"Four by Four", kUntuned},
    {"Four Doors", kUntuned},
    {"Hi Res", kUntuned},
    {"Ripple Down", kUntuned},
    {"Snake", kUntuned},
    {"Triple Twisters", kUntuned},
    {"Turnstile", kUntuned},
    {"Twisting Blinds", kUntuned},
});
static_assert(SameWords(kPresetList[0].row, DefaultPreset(kParams)),
              "the defaults are the first preset");

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DMNJalousieTables{kParams, kPresets.names, kPresets.values,
                                                  DefaultWrite::WholeValue};

constinit const EffectDescription kD3DMNJalousieDescription{
    .className = "D3DMNJalousie",
    .displayName = "3D Louver Grid",
    .flags = kLayeredFlags,
    .tables = kD3DMNJalousieTables,
    .ambient = {.shadingParam = D3DMNJalousieParam::Shading},
    .eyeDistance = 6.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::CopiesAtZero,
    .reverseParam = D3DMNJalousieParam::Reverse,
    .backgroundParam = D3DMNJalousieParam::Background,
};

} // namespace veltrane
