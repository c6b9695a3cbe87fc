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

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    // Also the descriptor defaults: two tall panels swing open together about their upright
    // centre lines.
    {"Double Doors",
     MakePreset<K>(FloatValue(0.5f), FloatValue(0.10000001f), FloatValue(0.0f), FloatValue(1.0f),
                   FloatValue(0.0f), ChoiceValue(1), PointValue(0.5116279f, 0.41860464f),
                   BoolValue(true), ChoiceValue(1))},
    // Two columns of twenty tiles, each column twisting like a ribbon about its upright
    // centre line from bottom to top, the whole column at once, while the picture sways back.
    {"Double Twisters", MakePreset<K>(FloatValue(0.4f), FloatValue(0.06f), FloatValue(1.0f),
                                      FloatValue(0.95f), FloatValue(0.2f), ChoiceValue(1),
                                      PointValue(0.5f, 0.5f), BoolValue(false), ChoiceValue(2))},
    {"Extreme Flip",
     MakePreset<K>(FloatValue(1.0f), FloatValue(0.0f), FloatValue(0.0f), FloatValue(0.675f),
                   FloatValue(0.945f), ChoiceValue(0), PointValue(1.0f, 0.11627907f),
                   BoolValue(false), ChoiceValue(2))},
    // The whole picture as one tile flips over its horizontal centre line while it drifts
    // back and tilts, as if floating.
    {"Floating Flip", MakePreset<K>(FloatValue(0.4f), FloatValue(0.0f), FloatValue(0.0f),
                                    FloatValue(0.5f), FloatValue(0.6f), ChoiceValue(0),
                                    PointValue(0.7f, 0.3f), BoolValue(false), ChoiceValue(2))},
    // Sixteen tiles in four rows, each tipping over its horizontal centre line along the
    // snake, half overlapping.
    {"Four by Four", MakePreset<K>(FloatValue(0.5f), FloatValue(0.16f), FloatValue(0.16f),
                                   FloatValue(0.5f), FloatValue(0.2f), ChoiceValue(0),
                                   PointValue(0.5f, 0.4f), BoolValue(false), ChoiceValue(0))},
    // "Double Doors" with four panels.
    {"Four Doors",
     MakePreset<K>(FloatValue(0.5f), FloatValue(0.16f), FloatValue(0.0f), FloatValue(1.0f),
                   FloatValue(0.0f), ChoiceValue(1), PointValue(0.5116279f, 0.41860464f),
                   BoolValue(true), ChoiceValue(1))},
    // The finest grid, 20 x 20 tiles, tipping along the snake in a broad wave while the
    // picture sways.
    {"Hi Res", MakePreset<K>(FloatValue(0.3f), FloatValue(1.0f), FloatValue(1.0f), FloatValue(0.6f),
                             FloatValue(0.25f), ChoiceValue(0), PointValue(0.6f, 0.4f),
                             BoolValue(false), ChoiceValue(2))},
    // One column of twenty rows tipping over one after another, played backwards so that the
    // wave runs down the frame from the top.
    {"Ripple Down", MakePreset<K>(FloatValue(0.6f), FloatValue(0.0f), FloatValue(1.0f),
                                  FloatValue(0.7f), FloatValue(0.0f), ChoiceValue(0),
                                  PointValue(0.5f, 0.5f), BoolValue(true), ChoiceValue(0))},
    // Six by five tiles turning strictly one at a time, so the snake's path shows: along the
    // bottom row, back along the next.
    {"Snake", MakePreset<K>(FloatValue(0.4f), FloatValue(0.27f), FloatValue(0.22f),
                            FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(1),
                            PointValue(0.5f, 0.5f), BoolValue(false), ChoiceValue(0))},
    // "Double Twisters" with three columns.
    {"Triple Twisters", MakePreset<K>(FloatValue(0.4f), FloatValue(0.11f), FloatValue(1.0f),
                                      FloatValue(0.95f), FloatValue(0.2f), ChoiceValue(1),
                                      PointValue(0.5f, 0.5f), BoolValue(false), ChoiceValue(2))},
    // The whole picture as one tile revolves about its upright centre line while it is
    // pushed back.
    {"Turnstile", MakePreset<K>(FloatValue(0.5f), FloatValue(0.0f), FloatValue(0.0f),
                                FloatValue(1.0f), FloatValue(0.4f), ChoiceValue(1),
                                PointValue(0.5f, 0.3f), BoolValue(false), ChoiceValue(2))},
    // Twelve full-width blinds, each twisting about its upright centre line, nearly
    // together.
    {"Twisting Blinds", MakePreset<K>(FloatValue(0.5f), FloatValue(0.0f), FloatValue(0.58f),
                                      FloatValue(0.9f), FloatValue(0.15f), ChoiceValue(1),
                                      PointValue(0.5f, 0.5f), BoolValue(false), ChoiceValue(0))},
});
static_assert(SameWords(kPresetList[0].row, DefaultPreset(kParams)),
              "the defaults are the first preset");

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DMNJalousieTables{kParams, kPresets.names, kPresets.values,
                                                  DefaultWrite::WholeValue};

// The render asks the host for the parameters in this order, each once, at its start.
namespace {
using P = D3DMNJalousieParam;
constexpr auto kReadOrder =
    MakeReadOrder<K>({P::Shading, P::Columns, P::Rows, P::Cohesion, P::Rotation, P::Reverse,
                      P::Background, P::Tilt, P::Depth});
} // namespace

constinit const EffectDescription kD3DMNJalousieDescription{
    .className = "D3DMNJalousie",
    .displayName = "3D Louver Grid",
    .flags = kLayeredFlags,
    .tables = kD3DMNJalousieTables,
    .readOrder = kReadOrder,
    .ambient = {.shadingParam = D3DMNJalousieParam::Shading},
    .eyeDistance = 6.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::CopiesAtZero,
    .reverseParam = D3DMNJalousieParam::Reverse,
    .backgroundParam = D3DMNJalousieParam::Background,
};

} // namespace veltrane
