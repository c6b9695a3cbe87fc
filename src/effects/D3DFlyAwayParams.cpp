#include "effects/D3DFlyAwayParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 距离 (distance): flight length and number of tumbles
    FloatParam(kDistanceName, 0.35f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 飞行目标 (flight target): the direction the card drifts to
    PointParam("\xB7\xC9\xD0\xD0\xC4\xBF\xB1\xEA", 0.5f, 0.5f, {66, 0, 180, 30}),
    // 雾 (fog): bloom of the glow
    FloatParam(kFogName, 0.695f, 0.0f, 100.0f, Slider::Continuous, {0, 90, 48, 30}),
    // 发光 (glow): tone of the glow
    FloatParam(kGlowName, 0.805f, 0.0f, 100.0f, Slider::Continuous, {66, 90, 48, 30}),
    // 反相 (reverse)
    BoolParam(kReverseName, false, {165, 130, 114, 10}),
    // 消失 (vanish): cross-fade at the end of the flight
    BoolParam("\xCF\xFB\xCA\xA7", true, {165, 100, 114, 10}),
});
constexpr std::size_t K = kParams.size();
static_assert(K == D3DFlyAwayParam::Count);

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    {"Bottom Left In", MakePreset<K>(FloatValue(0.75f), PointValue(0.0f, 1.0f), FloatValue(0.0f),
                                     FloatValue(0.0f), BoolValue(true), BoolValue(true))},
    {"Bottom Left Out", kUntuned},
    {"Bottom Right In", kUntuned},
    {"Bottom Right Out", kUntuned},
    {"Fog In", kUntuned},
    {"Fog Out", kUntuned},
    {"Reset To None", kUntuned},
    {"Shimmer In", MakePreset<K>(FloatValue(0.145f), PointValue(0.5f, 0.5f), FloatValue(0.445f),
                                 FloatValue(1.0f), BoolValue(true), BoolValue(false))},
    {"Shimmer Out", kUntuned},
    {"Top Left In", kUntuned},
    {"Top Left Out", kUntuned},
    {"Top Right In", kUntuned},
    {"Top Right Out", kUntuned},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DFlyAwayTables{kParams, kPresets.names, kPresets.values,
                                               DefaultWrite::TypeBytes};

constinit const EffectDescription kD3DFlyAwayDescription{
    .className = "D3DFlyAway",
    .displayName = "3D Fly Away",
    .flags = kOpaqueFlags,
    .tables = kD3DFlyAwayTables,
    .ambient = {.constant = double(0.3f)},
    .eyeDistance = double(5.2f),
    .rendererFlags = RendererFlags::LeftAlone,
    .edge = ProgressEdge::CopiesAtZero,
    .reverseParam = D3DFlyAwayParam::Reverse,
    .backgroundParam = kNoParam,
};

} // namespace veltrane
