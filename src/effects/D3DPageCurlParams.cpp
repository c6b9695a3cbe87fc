#include "effects/D3DPageCurlParams.h"

#include "effects/ParamNames.h"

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
    BoolParam(kReverseName, false, {132, 30, 80, 10}),
    // 雾 (fog): bloom of the glow; no glow at all while it is 0
    FloatParam(kFogName, 0.0f, 0.0f, 100.0f, Slider::Continuous, {0, 60, 48, 30}),
    // 发光 (glow): tone of the glow
    FloatParam(kGlowName, 0.0f, 0.0f, 100.0f, Slider::Continuous, {66, 60, 48, 30}),
});
constexpr std::size_t K = kParams.size();
static_assert(K == D3DPageCurlParam::Count);

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    {"Foil Page From Above", MakePreset<K>(ChoiceValue(3), BoolValue(false), BoolValue(true),
                                           FloatValue(0.555f), FloatValue(0.58f))},
    {"Foil Page From Below", kUntuned},
    {"Foil Page From Left", kUntuned},
    {"Foil Page From Right", kUntuned},
    {"Hatch Up", kUntuned},
    {"Last Page - Book", kUntuned},
    {"Last Page - Calendar", kUntuned},
    {"Next Page - Book", MakePreset<K>(ChoiceValue(0), BoolValue(false), BoolValue(false),
                                       FloatValue(0.0f), FloatValue(0.0f))},
    {"Next Page - Calendar", kUntuned},
    {"Page Away Bottom", kUntuned},
    {"Page Away Left", kUntuned},
    {"Page Away Right", kUntuned},
    {"Page Away Top", kUntuned},
    {"Wilt", kUntuned},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DPageCurlTables{kParams, kPresets.names, kPresets.values,
                                                DefaultWrite::TypeBytes};

constinit const EffectDescription kD3DPageCurlDescription{
    .className = "D3DPageCurl",
    .displayName = "3D Page Turn",
    .flags = kOpaqueFlags,
    .tables = kD3DPageCurlTables,
    .ambient = {.constant = kJustBelowSixTenths},
    .eyeDistance = 5.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::DrawsAtZero,
    .reverseParam = D3DPageCurlParam::Reverse,
    .backgroundParam = kNoParam,
};

} // namespace veltrane
