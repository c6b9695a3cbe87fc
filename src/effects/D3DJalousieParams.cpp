#include "effects/D3DJalousieParams.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 底纹 (shading): raw 1 means no ambient light
    FloatParam("\xB5\xD7\xCE\xC6", 0.5f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 切片 (slices): number of slats
    FloatParam("\xC7\xD0\xC6\xAC", 1.0f, 1.0f, 30.0f, Slider::Count, {66, 0, 48, 30}),
    // 内聚力 (cohesion): how much the slats' turns overlap in time
    FloatParam("\xC4\xDA\xBE\xDB\xC1\xA6", 0.85f, 0.0f, 100.0f, Slider::Continuous,
               {132, 0, 48, 30}),
    // 定位 (orientation): horizontal or vertical slats
    ChoiceParam("\xB6\xA8\xCE\xBB", 0, kHorizontalVerticalLabels, {198, 0, 114, 20}),
    // 反相 (reverse)
    BoolParam("\xB7\xB4\xCF\xE0", false, {198, 60, 114, 10}),
    // 雾 (fog): bloom of the glow
    FloatParam("\xCE\xED", 0.855f, 0.0f, 100.0f, Slider::Continuous, {0, 90, 48, 30}),
    // 发光 (glow): tone of the glow
    FloatParam("\xB7\xA2\xB9\xE2", 1.0f, 0.0f, 100.0f, Slider::Continuous, {66, 90, 48, 30}),
    // 背景 (background)
    ChoiceParam("\xB1\xB3\xBE\xB0", 0, kBackgroundLabels, {198, 120, 114, 20}),
});
constexpr std::size_t K = kParams.size();

// Entry 1 is the one preset name in GB2312 rather than English.
constexpr auto kPresetNames = std::to_array<const char*>({
    "Bottom To Top",
    "\xB7\xAD\xD7\xAA", // 翻转 (flip)
    "Left To Right",
    "Metal Blinds",
    "Revolving Shimmer",
    "Right To Left",
    "Ripple Down",
    "Ripple Left",
    "Ripple Right",
    "Ripple Up",
    "Top To Bottom",
});

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetRows = std::to_array<PresetRow<K>>({
    // Bottom To Top
    MakePreset<K>(FloatValue(0.695f), FloatValue(0.30500004f), FloatValue(0.0f), ChoiceValue(0),
                  BoolValue(false), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0)),
    kUntuned, // 翻转
    kUntuned, // Left To Right
    // Metal Blinds
    MakePreset<K>(FloatValue(0.5f), FloatValue(0.655f), FloatValue(0.5f), ChoiceValue(0),
                  BoolValue(false), FloatValue(0.44500002f), FloatValue(0.775f), ChoiceValue(0)),
    kUntuned, // Revolving Shimmer
    kUntuned, // Right To Left
    kUntuned, // Ripple Down
    kUntuned, // Ripple Left
    kUntuned, // Ripple Right
    kUntuned, // Ripple Up
    kUntuned, // Top To Bottom
});
static_assert(kPresetRows.size() == kPresetNames.size());

constexpr auto kPresetValues = FlattenPresets(kPresetRows);

} // namespace

constinit const EffectTables kD3DJalousieTables{kParams, kPresetNames, kPresetValues,
                                                DefaultWrite::TypeBytes};

} // namespace veltrane
