#include "effects/D3DRingsParams.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 底纹 (shading): raw 1 means no ambient light
    FloatParam("\xB5\xD7\xCE\xC6", 0.5f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 画框 (frames): number of rings
    FloatParam("\xBB\xAD\xBF\xF2", 0.2f, 1.0f, 15.0f, Slider::Count, {66, 0, 48, 30}),
    // 内聚力 (cohesion): how much the rings' turns overlap in time
    FloatParam("\xC4\xDA\xBE\xDB\xC1\xA6", 0.45f, 0.0f, 100.0f, Slider::Continuous,
               {132, 0, 48, 30}),
    // 深度 (depth, ends in a blank): amount of camera sway
    FloatParam("\xC9\xEE\xB6\xC8\x20", 0.6f, 0.0f, 100.0f, Slider::Continuous, {198, 0, 48, 30}),
    // 倾斜 (tilt): the point the camera sways towards
    PointParam("\xC7\xE3\xD0\xB1", 0.2f, 0.9f, {0, 90, 180, 30}),
    // 旋转 (rotation): rings turn about the horizontal or the vertical axis
    ChoiceParam("\xD0\xFD\xD7\xAA", 0, kVerticalHorizontalLabels, {198, 90, 80, 20}),
    // 反相 (reverse)
    BoolParam("\xB7\xB4\xCF\xE0", true, {198, 140, 80, 10}),
    // 背景 (background)
    ChoiceParam("\xB1\xB3\xBE\xB0", 2, kBackgroundLabels, {0, 180, 114, 20}),
});
constexpr std::size_t K = kParams.size();

constexpr auto kPresetNames = std::to_array<const char*>({
    "Cascading Frames",
    "Entering Turnstiles",
    "Floating Picture",
    "Four Flips",
    "Frames In Space!",
    "Grow From Center",
    "Mower",
    "Rotate Into Center",
    "Rotating Warp",
    "Simple Flip",
    "Triple Doors",
});

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetRows = std::to_array<PresetRow<K>>({
    // Cascading Frames
    MakePreset<K>(FloatValue(0.38f), FloatValue(0.39499998f), FloatValue(0.495f), FloatValue(0.0f),
                  PointValue(0.39534885f, 0.44186047f), ChoiceValue(0), BoolValue(false),
                  ChoiceValue(0)),
    kUntuned, // Entering Turnstiles
    kUntuned, // Floating Picture
    kUntuned, // Four Flips
    // Frames In Space!
    MakePreset<K>(FloatValue(0.465f), FloatValue(0.39499998f), FloatValue(0.495f),
                  FloatValue(0.25f), PointValue(0.872093f, 0.11627907f), ChoiceValue(0),
                  BoolValue(false), ChoiceValue(2)),
    kUntuned, // Grow From Center
    kUntuned, // Mower
    kUntuned, // Rotate Into Center
    kUntuned, // Rotating Warp
    kUntuned, // Simple Flip
    kUntuned, // Triple Doors
});
static_assert(kPresetRows.size() == kPresetNames.size());

constexpr auto kPresetValues = FlattenPresets(kPresetRows);

} // namespace

constinit const EffectTables kD3DRingsTables{kParams, kPresetNames, kPresetValues,
                                             DefaultWrite::TypeBytes};

} // namespace veltrane
