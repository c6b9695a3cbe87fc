#include "effects/D3DBoxInversionParams.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 速率 (rate): a higher rate gives a shorter, faster fold window
    FloatParam("\xCB\xD9\xC2\xCA", 0.5f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 深度 (depth, ends in a blank): how far the camera sways back during the fold
    FloatParam("\xC9\xEE\xB6\xC8\x20", 0.9f, 0.0f, 100.0f, Slider::Continuous, {66, 0, 48, 30}),
    // 倾斜 (tilt): the point the camera sways towards
    PointParam("\xC7\xE3\xD0\xB1", 0.255814f, 0.767442f, {132, 0, 180, 30}),
    // 反相 (reverse)
    BoolParam("\xB7\xB4\xCF\xE0", false, {0, 100, 114, 10}),
    // 背景 (background)
    ChoiceParam("\xB1\xB3\xBE\xB0", 2, kBackgroundLabels, {132, 90, 114, 20}),
});
constexpr std::size_t K = kParams.size();

constexpr auto kPresetNames = std::to_array<const char*>({
    "Cube Change",
    "Enter the Box",
    "Face Bottom Left",
    "Face Bottom Right",
    "Face Top Left",
    "Face Top Right",
    "Head On",
    "Sudden",
});

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetRows = std::to_array<PresetRow<K>>({
    // Cube Change
    MakePreset<K>(FloatValue(0.83f), FloatValue(0.46999997f), PointValue(1.0f, 1.0f),
                  BoolValue(false), ChoiceValue(2)),
    // Enter the Box
    MakePreset<K>(FloatValue(0.0f), FloatValue(0.0f), PointValue(0.5f, 0.5f), BoolValue(true),
                  ChoiceValue(1)),
    kUntuned, // Face Bottom Left
    kUntuned, // Face Bottom Right
    kUntuned, // Face Top Left
    kUntuned, // Face Top Right
    kUntuned, // Head On
    // Sudden
    MakePreset<K>(FloatValue(1.0f), FloatValue(0.325f), PointValue(0.5f, 0.5f), BoolValue(false),
                  ChoiceValue(2)),
});
static_assert(kPresetRows.size() == kPresetNames.size());

constexpr auto kPresetValues = FlattenPresets(kPresetRows);

} // namespace

constinit const EffectTables kD3DBoxInversionTables{kParams, kPresetNames, kPresetValues,
                                                    DefaultWrite::TypeBytes};

} // namespace veltrane
