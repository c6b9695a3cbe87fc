#include "effects/D3DHalfRotateParams.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 距离 (distance): how far the picture moves away while it turns
    FloatParam("\xBE\xE0\xC0\xEB", 0.0f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 位移 (shift): signed offset of the turning axis
    FloatParam("\xCE\xBB\xD2\xC6", 0.0f, -100.0f, 100.0f, Slider::Continuous, {66, 0, 48, 30}),
    // 底纹 (shading): raw 1 means no ambient light
    FloatParam("\xB5\xD7\xCE\xC6", 1.0f, 0.0f, 100.0f, Slider::Continuous, {132, 0, 48, 30}),
    // 定位 (orientation): turn about a vertical or a horizontal line
    ChoiceParam("\xB6\xA8\xCE\xBB", 0, kHorizontalVerticalLabels, {198, 0, 114, 20}),
    // 顺时针 (clockwise): the sense of the turn
    BoolParam("\xCB\xB3\xCA\xB1\xD5\xEB", false, {198, 60, 114, 10}),
    // 雾 (fog): bloom of the glow
    FloatParam("\xCE\xED", 1.0f, 0.0f, 100.0f, Slider::Continuous, {0, 90, 48, 30}),
    // 发光 (glow): tone of the glow
    FloatParam("\xB7\xA2\xB9\xE2", 0.0f, 0.0f, 100.0f, Slider::Continuous, {66, 90, 48, 30}),
    // 背景 (background)
    ChoiceParam("\xB1\xB3\xBE\xB0", 2, kBackgroundLabels, {198, 110, 114, 20}),
});
constexpr std::size_t K = kParams.size();

constexpr auto kPresetNames = std::to_array<const char*>({
    "Alien Abduction",
    "Flip Over",
    "Flip Under",
    "Glowing Turnstile",
    "Revolve In Bottom",
    "Revolve In Left",
    "Revolve In Right",
    "Revolve In Top",
});

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetRows = std::to_array<PresetRow<K>>({
    // Alien Abduction
    MakePreset<K>(FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.44f), ChoiceValue(1),
                  BoolValue(false), FloatValue(0.765f), FloatValue(1.0f), ChoiceValue(2)),
    kUntuned, // Flip Over
    kUntuned, // Flip Under
    // Glowing Turnstile
    MakePreset<K>(FloatValue(0.0f), FloatValue(0.505f), FloatValue(0.0f), ChoiceValue(0),
                  BoolValue(false), FloatValue(1.0f), FloatValue(0.22500001f), ChoiceValue(2)),
    kUntuned, // Revolve In Bottom
    kUntuned, // Revolve In Left
    kUntuned, // Revolve In Right
    kUntuned, // Revolve In Top
});
static_assert(kPresetRows.size() == kPresetNames.size());

constexpr auto kPresetValues = FlattenPresets(kPresetRows);

} // namespace

constinit const EffectTables kD3DHalfRotateTables{kParams, kPresetNames, kPresetValues,
                                                  DefaultWrite::TypeBytes};

} // namespace veltrane
