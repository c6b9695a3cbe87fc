#include "effects/D3DCombParams.h"

namespace veltrane {

namespace {

// The defaults are exactly the first preset, "Aluminum Sticks", and GetParamInfo hands
// the host both words of each (DefaultWrite::WholeValue below).
constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 切片 (slices): number of teeth
    FloatParam("\xC7\xD0\xC6\xAC", 1.0f, 1.0f, 30.0f, Slider::Count, {0, 0, 48, 30}),
    // 内聚力 (cohesion): how much the teeth's motions overlap in time
    FloatParam("\xC4\xDA\xBE\xDB\xC1\xA6", 0.655f, 0.0f, 100.0f, Slider::Continuous,
               {66, 0, 48, 30}),
    // 深度 (depth, ends in a blank)
    FloatParam("\xC9\xEE\xB6\xC8\x20", 0.0f, 0.0f, 100.0f, Slider::Continuous, {132, 0, 48, 30}),
    // 定位 (orientation): horizontal or vertical teeth
    ChoiceParam("\xB6\xA8\xCE\xBB", 1, kHorizontalVerticalLabels, {198, 0, 114, 20}),
    // 反相 (reverse)
    BoolParam("\xB7\xB4\xCF\xE0", true, {198, 60, 66, 10}),
    // 伸展 (stretch)
    BoolParam("\xC9\xEC\xD5\xB9", false, {264, 60, 60, 10}),
    // 飞行速度 (flight speed): signed fly distance of the teeth
    FloatParam("\xB7\xC9\xD0\xD0\xCB\xD9\xB6\xC8", 0.64f, -100.0f, 100.0f, Slider::Continuous,
               {0, 90, 48, 30}),
    // 飞行延迟 (flight delay): the share of a tooth's time spent turning
    FloatParam("\xB7\xC9\xD0\xD0\xD1\xD3\xB3\xD9", 0.07f, 0.0f, 100.0f, Slider::Continuous,
               {66, 90, 48, 30}),
    // 角度 (angle): how far each tooth turns, up to a quarter turn
    FloatParam("\xBD\xC7\xB6\xC8", 0.225f, 0.0f, 90.0f, Slider::Continuous, {132, 90, 48, 30}),
    // 雾 (fog): bloom of the glow
    FloatParam("\xCE\xED", 1.0f, 0.0f, 100.0f, Slider::Continuous, {198, 90, 48, 30}),
    // 发光 (glow): tone of the glow
    FloatParam("\xB7\xA2\xB9\xE2", 0.51f, 0.0f, 100.0f, Slider::Continuous, {264, 90, 48, 30}),
});
constexpr std::size_t K = kParams.size();

// One string offered twice, with identical values.
constexpr const char kPastelsRight[] = "Pastels Right";

constexpr auto kPresetNames = std::to_array<const char*>({
    "Aluminum Sticks",
    "Closing Horizontal Combs",
    "Closing Vertical Combs",
    "Dagwood Sandwich",
    "Fly Away",
    "Fly In",
    "Knitting",
    "Lincoln Logs",
    "Metal Shades",
    "Opening Horizontal Combs",
    "Opening Vertical Combs",
    "Paint Roller Left Right",
    "Paint Roller Up Down",
    "Painted Sticks",
    kPastelsRight,
    kPastelsRight,
    "Picket Fence",
    "Robot Jaws",
    "Slide Left",
    "Unravelling",
});

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);
constexpr PresetRow<K> kPastelsRightRow = kUntuned;

constexpr auto kPresetRows = std::to_array<PresetRow<K>>({
    // Aluminum Sticks: also the descriptor defaults
    MakePreset<K>(FloatValue(1.0f), FloatValue(0.655f), FloatValue(0.0f), ChoiceValue(1),
                  BoolValue(true), BoolValue(false), FloatValue(0.64f), FloatValue(0.07f),
                  FloatValue(0.225f), FloatValue(1.0f), FloatValue(0.51f)),
    kUntuned, // Closing Horizontal Combs
    kUntuned, // Closing Vertical Combs
    kUntuned, // Dagwood Sandwich
    kUntuned, // Fly Away
    kUntuned, // Fly In
    kUntuned, // Knitting
    kUntuned, // Lincoln Logs
    // Metal Shades
    MakePreset<K>(FloatValue(0.675f), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0),
                  BoolValue(true), BoolValue(false), FloatValue(0.0f), FloatValue(0.0f),
                  FloatValue(1.0f), FloatValue(0.68f), FloatValue(0.945f)),
    kUntuned,         // Opening Horizontal Combs
    kUntuned,         // Opening Vertical Combs
    kUntuned,         // Paint Roller Left Right
    kUntuned,         // Paint Roller Up Down
    kUntuned,         // Painted Sticks
    kPastelsRightRow, // Pastels Right
    kPastelsRightRow, // Pastels Right, offered a second time
    kUntuned,         // Picket Fence
    kUntuned,         // Robot Jaws
    kUntuned,         // Slide Left
    kUntuned,         // Unravelling
});
static_assert(kPresetRows.size() == kPresetNames.size());
static_assert(SameWords(kPresetRows[0], DefaultPreset(kParams)),
              "the defaults are the first preset");

constexpr auto kPresetValues = FlattenPresets(kPresetRows);

} // namespace

constinit const EffectTables kD3DCombTables{kParams, kPresetNames, kPresetValues,
                                            DefaultWrite::WholeValue};

} // namespace veltrane
