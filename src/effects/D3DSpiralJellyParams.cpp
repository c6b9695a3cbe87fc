#include "effects/D3DSpiralJellyParams.h"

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
    FloatParam("\xC1\xD0", 0.4f, 1.0f, 20.0f, Slider::Count, {0, 0, 48, 30}),
    // 行 (rows)
    FloatParam("\xD0\xD0", 0.4f, 1.0f, 20.0f, Slider::Count, {66, 0, 48, 30}),
    // 内聚力 (cohesion): how much the tiles' motions overlap in time
    FloatParam("\xC4\xDA\xBE\xDB\xC1\xA6", 0.95f, 0.0f, 100.0f, Slider::Continuous,
               {132, 0, 48, 30}),
    // 深度 (depth, ends in a blank)
    FloatParam("\xC9\xEE\xB6\xC8\x20", 0.0f, 0.0f, 100.0f, Slider::Continuous, {198, 0, 48, 30}),
    // 旋转 (rotation): tip mode
    ChoiceParam("\xD0\xFD\xD7\xAA", 0, kTipLabels, {0, 90, 114, 20}),
    // 反相 (reverse)
    BoolParam("\xB7\xB4\xCF\xE0", false, {0, 145, 114, 10}),
    // 背景 (background)
    ChoiceParam("\xB1\xB3\xBE\xB0", 0, kBackgroundLabels, {132, 90, 114, 20}),
});
constexpr std::size_t K = kParams.size();

constexpr auto kPresetNames = std::to_array<const char*>({
    "Blow Left",
    "Coming In Fast",
    "Four Bounces",
    "Shake N Swirl",
    "Shake Up",
    "Six Pack",
    "Spiral In",
    "Spiral Out",
    "Take Down",
    "Wave From Left",
});

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetRows = std::to_array<PresetRow<K>>({
    // Blow Left
    MakePreset<K>(FloatValue(0.795f), FloatValue(0.0f), FloatValue(0.895f), FloatValue(0.0f),
                  ChoiceValue(0), BoolValue(true), ChoiceValue(1)),
    kUntuned, // Coming In Fast
    kUntuned, // Four Bounces
    // Shake N Swirl
    MakePreset<K>(FloatValue(1.0f), FloatValue(0.114999995f), FloatValue(0.98999995f),
                  FloatValue(0.0f), ChoiceValue(1), BoolValue(true), ChoiceValue(1)),
    kUntuned, // Shake Up
    kUntuned, // Six Pack
    kUntuned, // Spiral In
    kUntuned, // Spiral Out
    kUntuned, // Take Down
    kUntuned, // Wave From Left
});
static_assert(kPresetRows.size() == kPresetNames.size());

constexpr auto kPresetValues = FlattenPresets(kPresetRows);

} // namespace

constinit const EffectTables kD3DSpiralJellyTables{kParams, kPresetNames, kPresetValues,
                                                   DefaultWrite::TypeBytes};

} // namespace veltrane
