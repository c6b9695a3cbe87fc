#include "effects/D3DFlyAwayParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 距离 (distance): flight length and number of tumbles
    FloatParam(kDistanceName, 0.35f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 飞行目标 (flight target): the direction the card drifts to; y runs down the picture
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

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    // Bottom Left In: the point's y runs down the picture (row 0 of a frame is its bottom
    // row), so (0, 1) is its bottom-left corner.
    {"Bottom Left In", MakePreset<K>(FloatValue(0.75f), PointValue(0.0f, 1.0f), FloatValue(0.0f),
                                     FloatValue(0.0f), BoolValue(true), BoolValue(true))},
    // Bottom Left Out: the outgoing picture tumbles away deep into the bottom-left corner,
    // the frame fading to the incoming picture.
    {"Bottom Left Out", MakePreset<K>(FloatValue(0.75f), PointValue(0.0f, 0.95f), FloatValue(0.0f),
                                      FloatValue(0.0f), BoolValue(false), BoolValue(true))},
    // Bottom Right In: the incoming picture tumbles in out of the bottom-right corner.
    {"Bottom Right In", MakePreset<K>(FloatValue(0.75f), PointValue(1.0f, 0.95f), FloatValue(0.0f),
                                      FloatValue(0.0f), BoolValue(true), BoolValue(true))},
    // Bottom Right Out: Bottom Left Out mirrored: away into the bottom-right corner.
    {"Bottom Right Out", MakePreset<K>(FloatValue(0.75f), PointValue(1.0f, 0.95f), FloatValue(0.0f),
                                       FloatValue(0.0f), BoolValue(false), BoolValue(true))},
    // Fog In: the incoming picture flies straight in out of a bright haze: full bloom,
    // little tone, a quarter turn and half a tumble.
    {"Fog In", MakePreset<K>(FloatValue(0.35f), PointValue(0.5f, 0.5f), FloatValue(1.0f),
                             FloatValue(0.2f), BoolValue(true), BoolValue(true))},
    // Fog Out: Fog In played forwards: the outgoing picture flies off into the haze.
    {"Fog Out", MakePreset<K>(FloatValue(0.35f), PointValue(0.5f, 0.5f), FloatValue(1.0f),
                              FloatValue(0.2f), BoolValue(false), BoolValue(true))},
    // Reset To None: every option off: the plainest flight, straight back with a quarter
    // turn, no glow, no fade.
    {"Reset To None", MakePreset<K>(FloatValue(0.0f), PointValue(0.5f, 0.5f), FloatValue(0.0f),
                                    FloatValue(0.0f), BoolValue(false), BoolValue(false))},
    {"Shimmer In", MakePreset<K>(FloatValue(0.145f), PointValue(0.5f, 0.5f), FloatValue(0.445f),
                                 FloatValue(1.0f), BoolValue(true), BoolValue(false))},
    // Shimmer Out: Shimmer In played forwards: the outgoing picture shimmers away.
    {"Shimmer Out", MakePreset<K>(FloatValue(0.145f), PointValue(0.5f, 0.5f), FloatValue(0.445f),
                                  FloatValue(1.0f), BoolValue(false), BoolValue(false))},
    // Top Left In: the incoming picture tumbles in out of the top-left corner.
    {"Top Left In", MakePreset<K>(FloatValue(0.75f), PointValue(0.0f, 0.05f), FloatValue(0.0f),
                                  FloatValue(0.0f), BoolValue(true), BoolValue(true))},
    // Top Left Out: the outgoing picture tumbles away into the top-left corner.
    {"Top Left Out", MakePreset<K>(FloatValue(0.75f), PointValue(0.0f, 0.05f), FloatValue(0.0f),
                                   FloatValue(0.0f), BoolValue(false), BoolValue(true))},
    // Top Right In: Top Left In mirrored: in out of the top-right corner.
    {"Top Right In", MakePreset<K>(FloatValue(0.75f), PointValue(1.0f, 0.05f), FloatValue(0.0f),
                                   FloatValue(0.0f), BoolValue(true), BoolValue(true))},
    // Top Right Out: away into the top-right corner.
    {"Top Right Out", MakePreset<K>(FloatValue(0.75f), PointValue(1.0f, 0.05f), FloatValue(0.0f),
                                    FloatValue(0.0f), BoolValue(false), BoolValue(true))},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DFlyAwayTables{kParams, kPresets.names, kPresets.values,
                                               DefaultWrite::TypeBytes};

// The render asks the host for the parameters in this order, each once, at its start.
namespace {
using P = D3DFlyAwayParam;
constexpr auto kReadOrder =
    MakeReadOrder<K>({P::Distance, P::FlightTarget, P::Fog, P::Glow, P::Reverse, P::Vanish});
} // namespace

constinit const EffectDescription kD3DFlyAwayDescription{
    .className = "D3DFlyAway",
    .displayName = "3D Fly Away",
    .flags = kOpaqueFlags,
    .tables = kD3DFlyAwayTables,
    .readOrder = kReadOrder,
    .ambient = {.constant = double(0.3f)},
    .eyeDistance = double(5.2f),
    .rendererFlags = RendererFlags::LeftAlone,
    .edge = ProgressEdge::CopiesAtZero,
    .reverseParam = D3DFlyAwayParam::Reverse,
    .backgroundParam = kNoParam,
};

} // namespace veltrane
