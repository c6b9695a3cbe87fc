#include "effects/D3DLayersParams.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 切片 (slices): number of boxes
    FloatParam("\xC7\xD0\xC6\xAC", 0.43f, 1.0f, 10.0f, Slider::Count, {0, 0, 48, 30}),
    // 内聚力 (cohesion): how much the boxes' motions overlap in time
    FloatParam("\xC4\xDA\xBE\xDB\xC1\xA6", 0.85f, 0.0f, 100.0f, Slider::Continuous,
               {66, 0, 48, 30}),
    // 深度 (depth, ends in a blank)
    FloatParam("\xC9\xEE\xB6\xC8\x20", 0.25f, 0.0f, 100.0f, Slider::Continuous, {132, 0, 48, 30}),
    // 衰退&& 流动 (decay && flow, two ampersands and a blank): wobble amplitude
    FloatParam("\xCB\xA5\xCD\xCB\x26\x26\x20\xC1\xF7\xB6\xAF", 0.405f, 0.0f, 100.0f,
               Slider::Continuous, {198, 0, 48, 30}),
    // 定位 (orientation): horizontal or vertical slices
    ChoiceParam("\xB6\xA8\xCE\xBB", 0, kHorizontalVerticalLabels, {0, 90, 114, 20}),
    // 转动右 (turn right)
    BoolParam("\xD7\xAA\xB6\xAF\xD3\xD2", false, {0, 145, 114, 10}),
    // 伸展 (stretch)
    BoolParam("\xC9\xEC\xD5\xB9", false, {0, 175, 114, 10}),
    // 交替 (alternate)
    BoolParam("\xBD\xBB\xCC\xE6", false, {0, 205, 114, 10}),
    // 雾 (fog): bloom of the glow
    FloatParam("\xCE\xED", 0.0f, 0.0f, 100.0f, Slider::Continuous, {132, 90, 48, 30}),
    // 发光 (glow): tone of the glow
    FloatParam("\xB7\xA2\xB9\xE2", 0.0f, 0.0f, 100.0f, Slider::Continuous, {198, 90, 48, 30}),
    // 背景 (background)
    ChoiceParam("\xB1\xB3\xBE\xB0", 0, kBackgroundLabels, {132, 181, 114, 20}),
});
constexpr std::size_t K = kParams.size();

constexpr auto kPresetNames = std::to_array<const char*>({
    "Box Stack Left",
    "Box Stack Right",
    "Casino",
    "Cube Down",
    "Cube Left",
    "Cube Right",
    "Cube Up",
    "Flying Saucers",
    "Horizontal Shuffle",
    "In Your Face",
    "Levitate",
    "Light Boxes",
    "Metal Cube Down",
    "Metal Cube Left",
    "Metal Cube Right",
    "Metal Cube Up",
    "Three Boxes",
    "Vertical Shuffle",
});

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetRows = std::to_array<PresetRow<K>>({
    // Box Stack Left
    MakePreset<K>(FloatValue(0.425f), FloatValue(0.37f), FloatValue(0.0f), FloatValue(0.0f),
                  ChoiceValue(0), BoolValue(false), BoolValue(false), BoolValue(false),
                  FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0)),
    kUntuned, // Box Stack Right
    kUntuned, // Casino
    kUntuned, // Cube Down
    kUntuned, // Cube Left
    kUntuned, // Cube Right
    kUntuned, // Cube Up
    // Flying Saucers
    MakePreset<K>(FloatValue(0.47000003f), FloatValue(0.78000003f), FloatValue(0.7f),
                  FloatValue(0.61f), ChoiceValue(0), BoolValue(true), BoolValue(true),
                  BoolValue(true), FloatValue(0.415f), FloatValue(1.0f), ChoiceValue(2)),
    kUntuned, // Horizontal Shuffle
    kUntuned, // In Your Face
    kUntuned, // Levitate
    kUntuned, // Light Boxes
    kUntuned, // Metal Cube Down
    kUntuned, // Metal Cube Left
    kUntuned, // Metal Cube Right
    kUntuned, // Metal Cube Up
    kUntuned, // Three Boxes
    kUntuned, // Vertical Shuffle
});
static_assert(kPresetRows.size() == kPresetNames.size());

constexpr auto kPresetValues = FlattenPresets(kPresetRows);

} // namespace

constinit const EffectTables kD3DLayersTables{kParams, kPresetNames, kPresetValues,
                                              DefaultWrite::TypeBytes};

} // namespace veltrane
