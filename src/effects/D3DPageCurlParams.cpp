#include "effects/D3DPageCurlParams.h"

namespace veltrane {

namespace {

// The edge the page lifts from. The last label is plain ASCII English, as the panel shows it.
constexpr auto kEdgeLabels = std::to_array<const char*>({
    "\xD7\xF3",         // 左 (left)
    "\xD3\xD2",         // 右 (right)
    "\xB5\xD7\xB2\xBF", // 底部 (bottom)
    "Top",
});

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 削边缘 (peel edge)
    ChoiceParam("\xCF\xF7\xB1\xDF\xD4\xB5", 0, kEdgeLabels, {0, 0, 114, 20}),
    // 削背面 (peel back): curl away from the eye instead of towards it
    BoolParam("\xCF\xF7\xB1\xB3\xC3\xE6", false, {132, 0, 80, 10}),
    // 反相 (reverse)
    BoolParam("\xB7\xB4\xCF\xE0", false, {132, 30, 80, 10}),
    // 雾 (fog): bloom of the glow; no glow at all while it is 0
    FloatParam("\xCE\xED", 0.0f, 0.0f, 100.0f, Slider::Continuous, {0, 60, 48, 30}),
    // 发光 (glow): tone of the glow
    FloatParam("\xB7\xA2\xB9\xE2", 0.0f, 0.0f, 100.0f, Slider::Continuous, {66, 60, 48, 30}),
});
constexpr std::size_t K = kParams.size();

constexpr auto kPresetNames = std::to_array<const char*>({
    "Foil Page From Above",
    "Foil Page From Below",
    "Foil Page From Left",
    "Foil Page From Right",
    "Hatch Up",
    "Last Page - Book",
    "Last Page - Calendar",
    "Next Page - Book",
    "Next Page - Calendar",
    "Page Away Bottom",
    "Page Away Left",
    "Page Away Right",
    "Page Away Top",
    "Wilt",
});

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetRows = std::to_array<PresetRow<K>>({
    // Foil Page From Above
    MakePreset<K>(ChoiceValue(3), BoolValue(false), BoolValue(true), FloatValue(0.555f),
                  FloatValue(0.58f)),
    kUntuned, // Foil Page From Below
    kUntuned, // Foil Page From Left
    kUntuned, // Foil Page From Right
    kUntuned, // Hatch Up
    kUntuned, // Last Page - Book
    kUntuned, // Last Page - Calendar
    // Next Page - Book
    MakePreset<K>(ChoiceValue(0), BoolValue(false), BoolValue(false), FloatValue(0.0f),
                  FloatValue(0.0f)),
    kUntuned, // Next Page - Calendar
    kUntuned, // Page Away Bottom
    kUntuned, // Page Away Left
    kUntuned, // Page Away Right
    kUntuned, // Page Away Top
    kUntuned, // Wilt
});
static_assert(kPresetRows.size() == kPresetNames.size());

constexpr auto kPresetValues = FlattenPresets(kPresetRows);

} // namespace

constinit const EffectTables kD3DPageCurlTables{kParams, kPresetNames, kPresetValues,
                                                DefaultWrite::TypeBytes};

} // namespace veltrane
