#include "effects/D3DMNJalousieParams.h"

namespace veltrane {

namespace {

// The defaults are exactly the first preset, "Double Doors", and GetParamInfo hands the
// host both words of each (DefaultWrite::WholeValue below).
constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 底纹 (shading): raw 1 means no ambient light
    FloatParam("\xB5\xD7\xCE\xC6", 0.5f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 列 (columns): one single-precision step above 0.1; 2 columns
    FloatParam("\xC1\xD0", 0.10000001f, 1.0f, 20.0f, Slider::Count, {66, 0, 48, 30}),
    // 行 (rows)
    FloatParam("\xD0\xD0", 0.0f, 1.0f, 20.0f, Slider::Count, {132, 0, 48, 30}),
    // 内聚力 (cohesion): how much the tiles' turns overlap in time
    FloatParam("\xC4\xDA\xBE\xDB\xC1\xA6", 1.0f, 0.0f, 100.0f, Slider::Continuous,
               {198, 0, 48, 30}),
    // 深度 (depth, ends in a blank): amount of camera sway
    FloatParam("\xC9\xEE\xB6\xC8\x20", 0.0f, 0.0f, 100.0f, Slider::Continuous, {264, 0, 48, 30}),
    // 旋转 (rotation): tiles turn about the horizontal or the vertical axis
    ChoiceParam("\xD0\xFD\xD7\xAA", 1, kVerticalHorizontalLabels, {0, 90, 114, 20}),
    // 倾斜 (tilt): the point the camera sways towards
    PointParam("\xC7\xE3\xD0\xB1", 0.5116279f, 0.41860464f, {132, 90, 180, 30}),
    // 反相 (reverse)
    BoolParam("\xB7\xB4\xCF\xE0", true, {0, 145, 114, 10}),
    // 背景 (background)
    ChoiceParam("\xB1\xB3\xBE\xB0", 1, kBackgroundLabels, {0, 180, 114, 20}),
});
constexpr std::size_t K = kParams.size();

constexpr auto kPresetNames = std::to_array<const char*>({
    "Double Doors",
    "Double Twisters",
    "Extreme Flip",
    "Floating Flip",
    "Four by Four",
    "Four Doors",
    "Hi Res",
    "Ripple Down",
    "Snake",
    "Triple Twisters",
    "Turnstile",
    "Twisting Blinds",
});

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetRows = std::to_array<PresetRow<K>>({
    // Double Doors: also the descriptor defaults
    MakePreset<K>(FloatValue(0.5f), FloatValue(0.10000001f), FloatValue(0.0f), FloatValue(1.0f),
                  FloatValue(0.0f), ChoiceValue(1), PointValue(0.5116279f, 0.41860464f),
                  BoolValue(true), ChoiceValue(1)),
    kUntuned, // Double Twisters
    // Extreme Flip
    MakePreset<K>(FloatValue(1.0f), FloatValue(0.0f), FloatValue(0.0f), FloatValue(0.675f),
                  FloatValue(0.945f), ChoiceValue(0), PointValue(1.0f, 0.11627907f),
                  BoolValue(false), ChoiceValue(2)),
    kUntuned, // Floating Flip
    kUntuned, // Four by Four
    kUntuned, // Four Doors
    kUntuned, // Hi Res
    kUntuned, // Ripple Down
    kUntuned, // Snake
    kUntuned, // Triple Twisters
    kUntuned, // Turnstile
    kUntuned, // Twisting Blinds
});
static_assert(kPresetRows.size() == kPresetNames.size());
static_assert(SameWords(kPresetRows[0], DefaultPreset(kParams)),
              "the defaults are the first preset");

constexpr auto kPresetValues = FlattenPresets(kPresetRows);

} // namespace

constinit const EffectTables kD3DMNJalousieTables{kParams, kPresetNames, kPresetValues,
                                                  DefaultWrite::WholeValue};

} // namespace veltrane
