#include "effects/D3DWaveParams.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 倾斜 (tilt): the carpet turns through 2 raw - 1 full turns over its flight: none at
    // raw 0.5, clockwise as the viewer sees it above that, anticlockwise below
    FloatParam("\xC7\xE3\xD0\xB1", 0.5f, -100.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 延迟 (delay): the share of the transition in which the carpet only bends
    FloatParam("\xD1\xD3\xB3\xD9", 0.07f, 0.0f, 100.0f, Slider::Continuous, {66, 0, 48, 30}),
    // 深度 (depth, ends in a blank): how far back the carpet flies, 5 to 20 units
    FloatParam("\xC9\xEE\xB6\xC8\x20", 0.5f, 0.0f, 100.0f, Slider::Continuous, {132, 0, 48, 30}),
    // 反相 (reverse): the incoming picture flies in and settles flat instead
    BoolParam("\xB7\xB4\xCF\xE0", false, {0, 90, 114, 10}),
});
constexpr std::size_t K = kParams.size();

constexpr auto kPresetNames = std::to_array<const char*>({
    "Fly Away",
    "Fly In",
    "Rotate Left",
    "Rotate Right",
    "Spiral Away",
    "Twister Coming In",
});

constexpr auto kPresetRows = std::to_array<PresetRow<K>>({
    // Fly Away: no turn, a long bend, then the deepest flight.
    MakePreset<K>(FloatValue(0.5f), FloatValue(0.28f), FloatValue(1.0f), BoolValue(false)),
    // Fly In: Fly Away played backwards: the incoming carpet comes out of the depth,
    // unbends and settles flat on the screen.
    MakePreset<K>(FloatValue(0.5f), FloatValue(0.28f), FloatValue(1.0f), BoolValue(true)),
    // Rotate Left: one full anticlockwise turn on a short, shallow flight (8 units back),
    // so that the turn rather than the flight catches the eye.
    MakePreset<K>(FloatValue(0.0f), FloatValue(0.07f), FloatValue(0.2f), BoolValue(false)),
    // Rotate Right: the same with one full clockwise turn.
    MakePreset<K>(FloatValue(1.0f), FloatValue(0.07f), FloatValue(0.2f), BoolValue(false)),
    // Spiral Away: no bending pause; the carpet spins one full clockwise turn while it
    // flies to the deepest point, tracing a spiral into the distance.
    MakePreset<K>(FloatValue(1.0f), FloatValue(0.0f), FloatValue(1.0f), BoolValue(false)),
    // Twister Coming In: the anticlockwise spin played backwards, the incoming picture
    // twisting in from the depth.
    MakePreset<K>(FloatValue(0.0f), FloatValue(0.0f), FloatValue(0.625f), BoolValue(true)),
});
static_assert(kPresetRows.size() == kPresetNames.size());

constexpr auto kPresetValues = FlattenPresets(kPresetRows);

} // namespace

constinit const EffectTables kD3DWaveTables{kParams, kPresetNames, kPresetValues,
                                            DefaultWrite::TypeBytes};

} // namespace veltrane
