#include "effects/D3DSpiralJellyParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

// How the tiles tip while they bounce.
constexpr auto kTipLabels = std::to_array<const char*>({
    "\xCE\xDE",         // 无 (none)
    "\xB4\xB9\xD6\xB1", // 垂直 (vertical: about the X axis)
    "\xCB\xAE\xC6\xBD", // 水平 (horizontal: about the Y axis)
});

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 列 (columns)
    FloatParam(kColumnsName, 0.4f, 1.0f, 20.0f, Slider::Count, {0, 0, 48, 30}),
    // 行 (rows)
    FloatParam(kRowsName, 0.4f, 1.0f, 20.0f, Slider::Count, {66, 0, 48, 30}),
    // 内聚力 (cohesion): how much the tiles' motions overlap in time
    FloatParam(kCohesionName, 0.95f, 0.0f, 100.0f, Slider::Continuous, {132, 0, 48, 30}),
    // 深度 (depth, ends in a blank)
    FloatParam(kDepthName, 0.0f, 0.0f, 100.0f, Slider::Continuous, {198, 0, 48, 30}),
    // 旋转 (rotation): tip mode
    ChoiceParam(kRotationName, 0, kTipLabels, {0, 90, 114, 20}),
    // 反相 (reverse)
    BoolParam(kReverseName, false, {0, 145, 114, 10}),
    // 背景 (background)
    ChoiceParam(kBackgroundName, 0, kBackgroundLabels, {132, 90, 114, 20}),
});
constexpr std::size_t K = kParams.size();
static_assert(K == D3DSpiralJellyParam::Count);

// Counts: 19 raw + 1 tiles, truncated (raw 0.06 gives 2, 0.11 gives 3, 0.27 gives 6). A
// single row is visited left to right and a single column bottom to top, so those rows
// sweep across the picture; reverse runs the visit backwards, from the spiral's centre
// (or the far end of the row) out. "Spiral Out" is "Spiral In" reversed; both draw over
// transparent black so that one is exactly the other played backwards.
constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    {"Blow Left", MakePreset<K>(FloatValue(0.795f), FloatValue(0.0f), FloatValue(0.895f),
                                FloatValue(0.0f), ChoiceValue(0), BoolValue(true), ChoiceValue(1))},
    {"Coming In Fast",
     MakePreset<K>(FloatValue(0.4f), FloatValue(0.4f), FloatValue(1.0f), FloatValue(0.5f),
                   ChoiceValue(2), BoolValue(true), ChoiceValue(1))},
    {"Four Bounces",
     MakePreset<K>(FloatValue(0.06f), FloatValue(0.06f), FloatValue(0.5f), FloatValue(0.3f),
                   ChoiceValue(0), BoolValue(false), ChoiceValue(0))},
    {"Shake N Swirl",
     MakePreset<K>(FloatValue(1.0f), FloatValue(0.114999995f), FloatValue(0.98999995f),
                   FloatValue(0.0f), ChoiceValue(1), BoolValue(true), ChoiceValue(1))},
    // Shake Up: eleven by five tiles bouncing nearly together; the spiral sets off along the
    // bottom row, so the incoming picture shakes in from the bottom up.
    {"Shake Up", MakePreset<K>(FloatValue(0.5f), FloatValue(0.25f), FloatValue(0.98f),
                               FloatValue(0.0f), ChoiceValue(1), BoolValue(false), ChoiceValue(0))},
    {"Six Pack", MakePreset<K>(FloatValue(0.11f), FloatValue(0.06f), FloatValue(0.7f),
                               FloatValue(0.2f), ChoiceValue(1), BoolValue(false), ChoiceValue(2))},
    {"Spiral In",
     MakePreset<K>(FloatValue(0.27f), FloatValue(0.27f), FloatValue(0.6f), FloatValue(0.0f),
                   ChoiceValue(0), BoolValue(false), ChoiceValue(2))},
    {"Spiral Out",
     MakePreset<K>(FloatValue(0.27f), FloatValue(0.27f), FloatValue(0.6f), FloatValue(0.0f),
                   ChoiceValue(0), BoolValue(true), ChoiceValue(2))},
    // Take Down: one column of ten tiles, played backwards so that the tiles bounce away one
    // after another from the top down.
    {"Take Down", MakePreset<K>(FloatValue(0.0f), FloatValue(0.5f), FloatValue(0.8f),
                                FloatValue(0.2f), ChoiceValue(1), BoolValue(true), ChoiceValue(0))},
    {"Wave From Left",
     MakePreset<K>(FloatValue(0.5f), FloatValue(0.0f), FloatValue(0.85f), FloatValue(0.0f),
                   ChoiceValue(2), BoolValue(false), ChoiceValue(0))},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DSpiralJellyTables{kParams, kPresets.names, kPresets.values,
                                                   DefaultWrite::TypeBytes};

// The render asks the host for the parameters in this order, each once, at its start.
namespace {
using P = D3DSpiralJellyParam;
constexpr auto kReadOrder = MakeReadOrder<K>(
    {P::Columns, P::Rows, P::Cohesion, P::Rotation, P::Reverse, P::Background, P::Depth});
} // namespace

constinit const EffectDescription kD3DSpiralJellyDescription{
    .className = "D3DSpiralJelly",
    .displayName = "3D Spiral Bounce",
    .flags = kLayeredFlags,
    .tables = kD3DSpiralJellyTables,
    .readOrder = kReadOrder,
    .ambient = {.constant = double(0.7f)},
    .eyeDistance = 6.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::CopiesAtZero,
    .reverseParam = D3DSpiralJellyParam::Reverse,
    .backgroundParam = D3DSpiralJellyParam::Background,
    // Without the byte map of its spiral walk the tiles have no order to be drawn in.
    .refusedMemory = RefusedMemory::EndsAfterBackground,
};

} // namespace veltrane
