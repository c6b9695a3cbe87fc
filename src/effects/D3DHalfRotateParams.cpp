#include "effects/D3DHalfRotateParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 距离 (distance): how far the picture moves away while it turns
    FloatParam(kDistanceName, 0.0f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 位移 (shift): signed offset of the turning axis
    FloatParam("\xCE\xBB\xD2\xC6", 0.0f, -100.0f, 100.0f, Slider::Continuous, {66, 0, 48, 30}),
    // 底纹 (shading): raw 1 means no ambient light
    FloatParam(kShadingName, 1.0f, 0.0f, 100.0f, Slider::Continuous, {132, 0, 48, 30}),
    // 定位 (orientation): turn about a vertical or a horizontal line
    ChoiceParam(kOrientationName, 0, kHorizontalVerticalLabels, {198, 0, 114, 20}),
    // 顺时针 (clockwise): the sense of the turn
    BoolParam("\xCB\xB3\xCA\xB1\xD5\xEB", false, {198, 60, 114, 10}),
    // 雾 (fog): bloom of the glow
    FloatParam(kFogName, 1.0f, 0.0f, 100.0f, Slider::Continuous, {0, 90, 48, 30}),
    // 发光 (glow): tone of the glow
    FloatParam(kGlowName, 0.0f, 0.0f, 100.0f, Slider::Continuous, {66, 90, 48, 30}),
    // 背景 (background)
    ChoiceParam(kBackgroundName, 2, kBackgroundLabels, {198, 110, 114, 20}),
});
constexpr std::size_t K = kParams.size();
static_assert(K == D3DHalfRotateParam::Count);

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    {"Alien Abduction",
     MakePreset<K>(FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.44f), ChoiceValue(1),
                   BoolValue(false), FloatValue(0.765f), FloatValue(1.0f), ChoiceValue(2))},
    // Flip Over: the card turns about its horizontal centre line, the top going back
    // and over, with a little push into the depth and shading on the turned card.
    {"Flip Over",
     MakePreset<K>(FloatValue(0.04f), FloatValue(0.5f), FloatValue(0.6f), ChoiceValue(1),
                   BoolValue(false), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2))},
    // Flip Under: Flip Over the other way round: the top comes towards the eye and
    // the bottom goes back and under.
    {"Flip Under",
     MakePreset<K>(FloatValue(0.04f), FloatValue(0.5f), FloatValue(0.6f), ChoiceValue(1),
                   BoolValue(true), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2))},
    {"Glowing Turnstile",
     MakePreset<K>(FloatValue(0.0f), FloatValue(0.505f), FloatValue(0.0f), ChoiceValue(0),
                   BoolValue(false), FloatValue(1.0f), FloatValue(0.22500001f), ChoiceValue(2))},
    // Revolve In Bottom: hinged one unit below the bottom edge, the card swings down
    // and back round the hinge, and the incoming picture revolves in from below.
    {"Revolve In Bottom",
     MakePreset<K>(FloatValue(0.2f), FloatValue(0.0f), FloatValue(0.5f), ChoiceValue(1),
                   BoolValue(false), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2))},
    // Revolve In Left: hinged one unit left of the left edge; the incoming picture
    // revolves in from the left.
    {"Revolve In Left",
     MakePreset<K>(FloatValue(0.2f), FloatValue(0.0f), FloatValue(0.5f), ChoiceValue(0),
                   BoolValue(false), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2))},
    // Revolve In Right: the mirror image of Revolve In Left, hinged on the right.
    {"Revolve In Right",
     MakePreset<K>(FloatValue(0.2f), FloatValue(1.0f), FloatValue(0.5f), ChoiceValue(0),
                   BoolValue(true), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2))},
    // Revolve In Top: the mirror image of Revolve In Bottom, hinged above the top.
    {"Revolve In Top",
     MakePreset<K>(FloatValue(0.2f), FloatValue(1.0f), FloatValue(0.5f), ChoiceValue(1),
                   BoolValue(true), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(2))},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DHalfRotateTables{kParams, kPresets.names, kPresets.values,
                                                  DefaultWrite::TypeBytes};

// The render asks the host for the parameters in this order, each once, at its start.
namespace {
using P = D3DHalfRotateParam;
constexpr auto kReadOrder = MakeReadOrder<K>({P::Distance, P::Shading, P::Background, P::Fog,
                                              P::Glow, P::Orientation, P::Shift, P::Clockwise});
} // namespace

constinit const EffectDescription kD3DHalfRotateDescription{
    .className = "D3DHalfRotate",
    .displayName = "3D Flip",
    .flags = kLayeredFlags,
    .tables = kD3DHalfRotateTables,
    .readOrder = kReadOrder,
    .ambient = {.shadingParam = D3DHalfRotateParam::Shading},
    .eyeDistance = 10.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::CopiesAtZero,
    .reverseParam = kNoParam,
    .backgroundParam = D3DHalfRotateParam::Background,
};

} // namespace veltrane
