#include "effects/D3DWaveParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 倾斜 (tilt): the carpet turns through 2 raw - 1 full turns over its flight: none at
    // raw 0.5, anticlockwise as the viewer sees it above that, clockwise below
    FloatParam(kTiltName, 0.5f, -100.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 延迟 (delay): the share of the transition in which the carpet only bends
    FloatParam("\xD1\xD3\xB3\xD9", 0.07f, 0.0f, 100.0f, Slider::Continuous, {66, 0, 48, 30}),
    // 深度 (depth, ends in a blank): how far back the carpet flies, 5 to 20 units
    FloatParam(kDepthName, 0.5f, 0.0f, 100.0f, Slider::Continuous, {132, 0, 48, 30}),
    // 反相 (reverse): the incoming picture flies in and settles flat instead
    BoolParam(kReverseName, false, {0, 90, 114, 10}),
});
constexpr std::size_t K = kParams.size();
static_assert(K == D3DWaveParam::Count);

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    // No turn, a long bend, then the deepest flight.
    {"Fly Away",
     MakePreset<K>(FloatValue(0.5f), FloatValue(0.28f), FloatValue(1.0f), BoolValue(false))},
    // Fly Away played backwards: the incoming carpet comes out of the depth,
    // unbends and settles flat on the screen.
    {"Fly In",
     MakePreset<K>(FloatValue(0.5f), FloatValue(0.28f), FloatValue(1.0f), BoolValue(true))},
    // One full anticlockwise turn on a short, shallow flight (8 units back),
    // so that the turn rather than the flight catches the eye.
    {"Rotate Left",
     MakePreset<K>(FloatValue(1.0f), FloatValue(0.07f), FloatValue(0.2f), BoolValue(false))},
    // The same with one full clockwise turn.
    {"Rotate Right",
     MakePreset<K>(FloatValue(0.0f), FloatValue(0.07f), FloatValue(0.2f), BoolValue(false))},
    // No bending pause; the carpet spins one full anticlockwise turn while it
    // flies to the deepest point, tracing a spiral into the distance.
    {"Spiral Away",
     MakePreset<K>(FloatValue(1.0f), FloatValue(0.0f), FloatValue(1.0f), BoolValue(false))},
    // The clockwise spin played backwards, the incoming picture
    // twisting in from the depth.
    {"Twister Coming In",
     MakePreset<K>(FloatValue(0.0f), FloatValue(0.0f), FloatValue(0.625f), BoolValue(true))},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DWaveTables{kParams, kPresets.names, kPresets.values,
                                            DefaultWrite::TypeBytes};

// The render asks the host for the parameters in this order, each once, at its start.
namespace {
using P = D3DWaveParam;
constexpr auto kReadOrder = MakeReadOrder<K>({P::Reverse, P::Tilt, P::Delay, P::Depth});
} // namespace

constinit const EffectDescription kD3DWaveDescription{
    .className = "D3DWave",
    .displayName = "3D Magic Carpet",
    .flags = kOpaqueFlags,
    .tables = kD3DWaveTables,
    .readOrder = kReadOrder,
    .ambient = {.constant = double(0.39999998f)},
    .eyeDistance = 6.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::CopiesAtZero,
    .reverseParam = D3DWaveParam::Reverse,
    .backgroundParam = kNoParam,
};

} // namespace veltrane
