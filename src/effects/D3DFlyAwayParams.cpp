#include "effects/D3DFlyAwayParams.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 距离 (distance): flight length and number of tumbles
    FloatParam("\xBE\xE0\xC0\xEB", 0.35f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 飞行目标 (flight target): the direction the card drifts to
    PointParam("\xB7\xC9\xD0\xD0\xC4\xBF\xB1\xEA", 0.5f, 0.5f, {66, 0, 180, 30}),
    // 雾 (fog): bloom of the glow
    FloatParam("\xCE\xED", 0.695f, 0.0f, 100.0f, Slider::Continuous, {0, 90, 48, 30}),
    // 发光 (glow): tone of the glow
    FloatParam("\xB7\xA2\xB9\xE2", 0.805f, 0.0f, 100.0f, Slider::Continuous, {66, 90, 48, 30}),
    // 反相 (reverse)
    BoolParam("\xB7\xB4\xCF\xE0", false, {165, 130, 114, 10}),
    // 消失 (vanish): cross-fade at the end of the flight
    BoolParam("\xCF\xFB\xCA\xA7", true, {165, 100, 114, 10}),
});
constexpr std::size_t K = kParams.size();

constexpr auto kPresetNames = std::to_array<const char*>({
    "Bottom Left In",
    "Bottom Left Out",
    "Bottom Right In",
    "Bottom Right Out",
    "Fog In",
    "Fog Out",
    "Reset To None",
    "Shimmer In",
    "Shimmer Out",
    "Top Left In",
    "Top Left Out",
    "Top Right In",
    "Top Right Out",
});

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetRows = std::to_array<PresetRow<K>>({
    // Bottom Left In
    MakePreset<K>(FloatValue(0.75f), PointValue(0.0f, 1.0f), FloatValue(0.0f), FloatValue(0.0f),
                  BoolValue(true), BoolValue(true)),
    kUntuned, // Bottom Left Out
    kUntuned, // Bottom Right In
    kUntuned, // Bottom Right Out
    kUntuned, // Fog In
    kUntuned, // Fog Out
    kUntuned, // Reset To None
    // Shimmer In
    MakePreset<K>(FloatValue(0.145f), PointValue(0.5f, 0.5f), FloatValue(0.445f), FloatValue(1.0f),
                  BoolValue(true), BoolValue(false)),
    kUntuned, // Shimmer Out
    kUntuned, // Top Left In
    kUntuned, // Top Left Out
    kUntuned, // Top Right In
    kUntuned, // Top Right Out
});
static_assert(kPresetRows.size() == kPresetNames.size());

constexpr auto kPresetValues = FlattenPresets(kPresetRows);

} // namespace

constinit const EffectTables kD3DFlyAwayTables{kParams, kPresetNames, kPresetValues,
                                               DefaultWrite::TypeBytes};

} // namespace veltrane
