#include "effects/D3DPageCurlParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

// The edge the page stays attached at, the page lifting from the opposite one. The last label
// is plain ASCII English, as the panel shows it.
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

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    // Foil Page From Above: attached at the top, the glowing foil page unrolls downwards
    // onto the screen from the eye's side of it, coming down on the picture from above.
    {"Foil Page From Above", MakePreset<K>(ChoiceValue(3), BoolValue(false), BoolValue(true),
                                           FloatValue(0.555f), FloatValue(0.58f))},
    // Foil Page From Below: From Above upside down: attached at the bottom, the glowing foil
    // page unrolls upwards onto the screen from the eye's side of it, flat across the whole
    // width like its three siblings (curling away from the eye would bow it, its corners
    // flaring out).
    {"Foil Page From Below", MakePreset<K>(ChoiceValue(2), BoolValue(false), BoolValue(true),
                                           FloatValue(0.555f), FloatValue(0.58f))},
    // Foil Page From Left: the glowing foil page unrolls in from beyond the left edge.
    {"Foil Page From Left", MakePreset<K>(ChoiceValue(0), BoolValue(false), BoolValue(true),
                                          FloatValue(0.555f), FloatValue(0.58f))},
    // Foil Page From Right: the mirror image: in from beyond the right edge.
    {"Foil Page From Right", MakePreset<K>(ChoiceValue(1), BoolValue(false), BoolValue(true),
                                           FloatValue(0.555f), FloatValue(0.58f))},
    // Hatch Up: hinged on the bottom edge, the page swings up out of the screen towards
    // the eye and falls over the bottom edge.
    {"Hatch Up", MakePreset<K>(ChoiceValue(2), BoolValue(false), BoolValue(false), FloatValue(0.0f),
                               FloatValue(0.0f))},
    // Last Page - Book: Next Page - Book played backwards: the previous page comes back
    // from the left and lies down on the picture.
    {"Last Page - Book", MakePreset<K>(ChoiceValue(0), BoolValue(false), BoolValue(true),
                                       FloatValue(0.0f), FloatValue(0.0f))},
    // Last Page - Calendar: the previous leaf comes back down over the top binding.
    {"Last Page - Calendar", MakePreset<K>(ChoiceValue(3), BoolValue(false), BoolValue(true),
                                           FloatValue(0.0f), FloatValue(0.0f))},
    {"Next Page - Book", MakePreset<K>(ChoiceValue(0), BoolValue(false), BoolValue(false),
                                       FloatValue(0.0f), FloatValue(0.0f))},
    // Next Page - Calendar: bound at the top, the leaf lifts from the bottom towards the
    // eye and rolls up over the top.
    {"Next Page - Calendar", MakePreset<K>(ChoiceValue(3), BoolValue(false), BoolValue(false),
                                           FloatValue(0.0f), FloatValue(0.0f))},
    // Page Away Bottom: the page curls back into the screen and rolls away over the
    // bottom edge.
    {"Page Away Bottom", MakePreset<K>(ChoiceValue(2), BoolValue(true), BoolValue(false),
                                       FloatValue(0.0f), FloatValue(0.0f))},
    // Page Away Left: the page curls back into the screen and rolls away to the left.
    {"Page Away Left", MakePreset<K>(ChoiceValue(0), BoolValue(true), BoolValue(false),
                                     FloatValue(0.0f), FloatValue(0.0f))},
    // Page Away Right: the mirror image: away to the right.
    {"Page Away Right", MakePreset<K>(ChoiceValue(1), BoolValue(true), BoolValue(false),
                                      FloatValue(0.0f), FloatValue(0.0f))},
    // Page Away Top: the page curls back into the screen and rolls away over the top.
    {"Page Away Top", MakePreset<K>(ChoiceValue(3), BoolValue(true), BoolValue(false),
                                    FloatValue(0.0f), FloatValue(0.0f))},
    // Wilt: held at the bottom, the top of the page droops forward towards the eye and
    // sinks over the bottom edge, its colours washing out in a heavy haze that is thickest
    // half-way, like a flower going limp.
    {"Wilt", MakePreset<K>(ChoiceValue(2), BoolValue(false), BoolValue(false), FloatValue(0.85f),
                           FloatValue(0.45f))},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DPageCurlTables{kParams, kPresets.names, kPresets.values,
                                                DefaultWrite::TypeBytes};

// The render asks the host for the parameters in this order, each once, at its start.
namespace {
using P = D3DPageCurlParam;
constexpr auto kReadOrder =
    MakeReadOrder<K>({P::Reverse, P::PeelEdge, P::PeelBack, P::Fog, P::Glow});
} // namespace

constinit const EffectDescription kD3DPageCurlDescription{
    .className = "D3DPageCurl",
    .displayName = "3D Page Turn",
    .flags = kOpaqueFlags,
    .tables = kD3DPageCurlTables,
    .readOrder = kReadOrder,
    .ambient = {.constant = kJustBelowSixTenths},
    .eyeDistance = 5.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::DrawsAtZero,
    .reverseParam = D3DPageCurlParam::Reverse,
    .backgroundParam = kNoParam,
};

} // namespace veltrane
