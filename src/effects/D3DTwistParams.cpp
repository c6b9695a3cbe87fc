#include "effects/D3DTwistParams.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 底纹 (shading): raw 1 means no ambient light
    FloatParam("\xB5\xD7\xCE\xC6", 0.0f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 切片 (slices): number of strips
    FloatParam("\xC7\xD0\xC6\xAC", 0.6f, 1.0f, 40.0f, Slider::Count, {66, 0, 48, 30}),
    // 内聚力 (cohesion): how much the strips' turns overlap in time
    FloatParam("\xC4\xDA\xBE\xDB\xC1\xA6", 0.85f, 0.0f, 100.0f, Slider::Continuous,
               {132, 0, 48, 30}),
    // 深度 (depth, ends in a blank)
    FloatParam("\xC9\xEE\xB6\xC8\x20", 0.25f, 0.0f, 100.0f, Slider::Continuous, {198, 0, 48, 30}),
    // 轴 (axis)
    ChoiceParam("\xD6\xE1", 0, kVerticalHorizontalLabels, {0, 90, 114, 20}),
    // 转动 (turn)
    BoolParam("\xD7\xAA\xB6\xAF", true, {132, 90, 114, 10}),
    // 翻转 (flip)
    BoolParam("\xB7\xAD\xD7\xAA", false, {132, 120, 114, 10}),
    // 反相 (reverse)
    BoolParam("\xB7\xB4\xCF\xE0", false, {132, 150, 114, 10}),
    // 雾 (fog): bloom of the glow
    FloatParam("\xCE\xED", 0.0f, 0.0f, 100.0f, Slider::Continuous, {0, 150, 48, 30}),
    // 发光 (glow): tone of the glow
    FloatParam("\xB7\xA2\xB9\xE2", 0.0f, 0.0f, 100.0f, Slider::Continuous, {66, 150, 48, 30}),
    // 背景 (background)
    ChoiceParam("\xB1\xB3\xBE\xB0", 0, kBackgroundLabels, {132, 190, 114, 20}),
});
constexpr std::size_t K = kParams.size();

constexpr auto kPresetNames = std::to_array<const char*>({
    "Bottom To Top",
    "Dutch Doors",
    "Horizontal Flip",
    "Horizontal Flip - Painted",
    "Horizontal Twist",
    "Left To Right",
    "Painted Back Flip",
    "Right To Left",
    "Rotate Left",
    "Rotate Right",
    "Spinning Lights",
    "Stick Twister",
    "Top To Bottom",
    "Tumbling Card",
    "Turnstile",
    "Vertical Twist",
});

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetRows = std::to_array<PresetRow<K>>({
    // Bottom To Top
    MakePreset<K>(FloatValue(0.0f), FloatValue(0.40000004f), FloatValue(0.0f), FloatValue(0.0f),
                  ChoiceValue(0), BoolValue(false), BoolValue(false), BoolValue(false),
                  FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0)),
    kUntuned, // Dutch Doors
    kUntuned, // Horizontal Flip
    kUntuned, // Horizontal Flip - Painted
    kUntuned, // Horizontal Twist
    kUntuned, // Left To Right
    kUntuned, // Painted Back Flip
    kUntuned, // Right To Left
    kUntuned, // Rotate Left
    kUntuned, // Rotate Right
    kUntuned, // Spinning Lights
    kUntuned, // Stick Twister
    kUntuned, // Top To Bottom
    // Tumbling Card
    MakePreset<K>(FloatValue(0.625f), FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.425f),
                  ChoiceValue(0), BoolValue(true), BoolValue(true), BoolValue(false),
                  FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2)),
    kUntuned, // Turnstile
    kUntuned, // Vertical Twist
});
static_assert(kPresetRows.size() == kPresetNames.size());

constexpr auto kPresetValues = FlattenPresets(kPresetRows);

} // namespace

constinit const EffectTables kD3DTwistTables{kParams, kPresetNames, kPresetValues,
                                             DefaultWrite::TypeBytes};

} // namespace veltrane
