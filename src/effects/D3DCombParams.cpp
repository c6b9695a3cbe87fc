#include "effects/D3DCombParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

// The defaults are exactly the first preset, "Aluminum Sticks", and GetParamInfo hands
// the host both words of each (DefaultWrite::WholeValue below).
constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 切片 (slices): number of teeth
    FloatParam(kSlicesName, 1.0f, 1.0f, 30.0f, Slider::Count, {0, 0, 48, 30}),
    // 内聚力 (cohesion): how much the teeth's motions overlap in time
    FloatParam(kCohesionName, 0.655f, 0.0f, 100.0f, Slider::Continuous, {66, 0, 48, 30}),
    // 深度 (depth, ends in a blank)
    FloatParam(kDepthName, 0.0f, 0.0f, 100.0f, Slider::Continuous, {132, 0, 48, 30}),
    // 定位 (orientation): horizontal or vertical teeth
    ChoiceParam(kOrientationName, 1, kHorizontalVerticalLabels, {198, 0, 114, 20}),
    // 反相 (reverse)
    BoolParam(kReverseName, true, {198, 60, 66, 10}),
    // 伸展 (stretch)
    BoolParam(kStretchName, false, {264, 60, 60, 10}),
    // 飞行速度 (flight speed): signed fly distance of the teeth
    FloatParam("\xB7\xC9\xD0\xD0\xCB\xD9\xB6\xC8", 0.64f, -100.0f, 100.0f, Slider::Continuous,
               {0, 90, 48, 30}),
    // 飞行延迟 (flight delay): the share of a tooth's time spent turning
    FloatParam("\xB7\xC9\xD0\xD0\xD1\xD3\xB3\xD9", 0.07f, 0.0f, 100.0f, Slider::Continuous,
               {66, 90, 48, 30}),
    // 角度 (angle): how far each tooth turns, up to a quarter turn
    FloatParam("\xBD\xC7\xB6\xC8", 0.225f, 0.0f, 90.0f, Slider::Continuous, {132, 90, 48, 30}),
    // 雾 (fog): bloom of the glow
    FloatParam(kFogName, 1.0f, 0.0f, 100.0f, Slider::Continuous, {198, 90, 48, 30}),
    // 发光 (glow): tone of the glow
    FloatParam(kGlowName, 0.51f, 0.0f, 100.0f, Slider::Continuous, {264, 90, 48, 30}),
});
constexpr std::size_t K = kParams.size();
static_assert(K == D3DCombParam::Count);

// One string offered twice, with identical values.
constexpr const char kPastelsRight[] = "Pastels Right";

// One row offered under one name twice: a single tooth, the whole picture, washed out by
// glow and fog, slides off to the right.
constexpr PresetRow<K> kPastelsRightRow =
    MakePreset<K>(FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.3f), ChoiceValue(0),
                  BoolValue(false), BoolValue(false), FloatValue(1.0f), FloatValue(0.2f),
                  FloatValue(0.0f), FloatValue(0.7f), FloatValue(0.7f));

// Counts: 29 raw + 1 teeth, truncated, so raw 0.25 gives 8 teeth and 0.04 gives 2. Fly
// speed raw 0.5 is no flight, 1 flies 5 units one way (even teeth right or down), 0 the
// other way. "Opening" rows cut the leaving picture and fly its teeth out; "Closing"
// rows are the same rows reversed: the arriving picture's teeth fly in and close.
constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    // Also the descriptor defaults
    {"Aluminum Sticks",
     MakePreset<K>(FloatValue(1.0f), FloatValue(0.655f), FloatValue(0.0f), ChoiceValue(1),
                   BoolValue(true), BoolValue(false), FloatValue(0.64f), FloatValue(0.07f),
                   FloatValue(0.225f), FloatValue(1.0f), FloatValue(0.51f))},
    {"Closing Horizontal Combs",
     MakePreset<K>(FloatValue(0.25f), FloatValue(0.3f), FloatValue(0.0f), ChoiceValue(0),
                   BoolValue(true), BoolValue(false), FloatValue(1.0f), FloatValue(0.0f),
                   FloatValue(0.0f), FloatValue(0.0f), FloatValue(0.0f))},
    {"Closing Vertical Combs",
     MakePreset<K>(FloatValue(0.25f), FloatValue(0.3f), FloatValue(0.0f), ChoiceValue(1),
                   BoolValue(true), BoolValue(false), FloatValue(1.0f), FloatValue(0.0f),
                   FloatValue(0.0f), FloatValue(0.0f), FloatValue(0.0f))},
    // Five layers pulled apart by the stretch while they tilt and slide out, the whole
    // stack pushed back.
    {"Dagwood Sandwich",
     MakePreset<K>(FloatValue(0.14f), FloatValue(0.8f), FloatValue(0.4f), ChoiceValue(0),
                   BoolValue(false), BoolValue(true), FloatValue(0.8f), FloatValue(0.3f),
                   FloatValue(0.3f), FloatValue(0.0f), FloatValue(0.0f))},
    // One card turns a little and flies off to the right, pushed back, lightly glowing.
    {"Fly Away",
     MakePreset<K>(FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.5f), ChoiceValue(0),
                   BoolValue(false), BoolValue(false), FloatValue(1.0f), FloatValue(0.4f),
                   FloatValue(0.6f), FloatValue(0.3f), FloatValue(0.3f))},
    // Fly Away reversed: the arriving card flies in from the right and settles.
    {"Fly In", MakePreset<K>(FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.5f), ChoiceValue(0),
                             BoolValue(true), BoolValue(false), FloatValue(1.0f), FloatValue(0.4f),
                             FloatValue(0.6f), FloatValue(0.3f), FloatValue(0.3f))},
    // Thirty thin vertical needles, almost all at once, tilting and sliding up and down
    // past each other.
    {"Knitting",
     MakePreset<K>(FloatValue(1.0f), FloatValue(0.9f), FloatValue(0.0f), ChoiceValue(1),
                   BoolValue(false), BoolValue(false), FloatValue(0.7f), FloatValue(0.5f),
                   FloatValue(0.5f), FloatValue(0.0f), FloatValue(0.0f))},
    // Six logs swing in a quarter turn and roll in from the sides, stacking up.
    {"Lincoln Logs",
     MakePreset<K>(FloatValue(0.2f), FloatValue(0.4f), FloatValue(0.3f), ChoiceValue(0),
                   BoolValue(true), BoolValue(false), FloatValue(0.15f), FloatValue(0.6f),
                   FloatValue(1.0f), FloatValue(0.0f), FloatValue(0.0f))},
    {"Metal Shades",
     MakePreset<K>(FloatValue(0.675f), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0),
                   BoolValue(true), BoolValue(false), FloatValue(0.0f), FloatValue(0.0f),
                   FloatValue(1.0f), FloatValue(0.68f), FloatValue(0.945f))},
    {"Opening Horizontal Combs",
     MakePreset<K>(FloatValue(0.25f), FloatValue(0.3f), FloatValue(0.0f), ChoiceValue(0),
                   BoolValue(false), BoolValue(false), FloatValue(1.0f), FloatValue(0.0f),
                   FloatValue(0.0f), FloatValue(0.0f), FloatValue(0.0f))},
    {"Opening Vertical Combs",
     MakePreset<K>(FloatValue(0.25f), FloatValue(0.3f), FloatValue(0.0f), ChoiceValue(1),
                   BoolValue(false), BoolValue(false), FloatValue(1.0f), FloatValue(0.0f),
                   FloatValue(0.0f), FloatValue(0.0f), FloatValue(0.0f))},
    // Twenty strips turn edge-on one after another from the left edge to the right, each
    // in place, like paint rolled across the picture.
    {"Paint Roller Left Right",
     MakePreset<K>(FloatValue(0.66f), FloatValue(0.2f), FloatValue(0.0f), ChoiceValue(1),
                   BoolValue(false), BoolValue(false), FloatValue(0.5f), FloatValue(1.0f),
                   FloatValue(1.0f), FloatValue(0.0f), FloatValue(0.4f))},
    // The same with horizontal strips, from the top edge down: played backwards, since the
    // first strip is the bottom one.
    {"Paint Roller Up Down",
     MakePreset<K>(FloatValue(0.66f), FloatValue(0.2f), FloatValue(0.0f), ChoiceValue(0),
                   BoolValue(true), BoolValue(false), FloatValue(0.5f), FloatValue(1.0f),
                   FloatValue(1.0f), FloatValue(0.0f), FloatValue(0.4f))},
    // Fifteen sticks fly in like Aluminum Sticks, coloured by the glow's tone alone.
    {"Painted Sticks",
     MakePreset<K>(FloatValue(0.5f), FloatValue(0.655f), FloatValue(0.2f), ChoiceValue(1),
                   BoolValue(true), BoolValue(false), FloatValue(0.64f), FloatValue(0.07f),
                   FloatValue(0.225f), FloatValue(0.0f), FloatValue(1.0f))},
    {kPastelsRight, kPastelsRightRow},
    {kPastelsRight, kPastelsRightRow}, // the same preset offered a second time
    // Twelve pickets tilt back and slide up and down alternately.
    {"Picket Fence",
     MakePreset<K>(FloatValue(0.4f), FloatValue(0.6f), FloatValue(0.0f), ChoiceValue(1),
                   BoolValue(false), BoolValue(false), FloatValue(0.8f), FloatValue(0.3f),
                   FloatValue(0.4f), FloatValue(0.0f), FloatValue(0.0f))},
    // Two jaws: the top and bottom halves swing apart in depth and slide away in opposite
    // directions while the stretch pulls them apart.
    {"Robot Jaws",
     MakePreset<K>(FloatValue(0.04f), FloatValue(1.0f), FloatValue(0.3f), ChoiceValue(0),
                   BoolValue(false), BoolValue(true), FloatValue(0.9f), FloatValue(0.5f),
                   FloatValue(0.5f), FloatValue(0.2f), FloatValue(0.5f))},
    // The whole picture slides off to the left without turning.
    {"Slide Left",
     MakePreset<K>(FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.0f), ChoiceValue(0),
                   BoolValue(false), BoolValue(false), FloatValue(0.0f), FloatValue(0.0f),
                   FloatValue(0.0f), FloatValue(0.0f), FloatValue(0.0f))},
    // Thirty strips leave strictly one after another from the bottom, alternately to the
    // right and to the left.
    {"Unravelling",
     MakePreset<K>(FloatValue(1.0f), FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0),
                   BoolValue(false), BoolValue(false), FloatValue(1.0f), FloatValue(0.2f),
                   FloatValue(0.3f), FloatValue(0.0f), FloatValue(0.0f))},
});
static_assert(SameWords(kPresetList[0].row, DefaultPreset(kParams)),
              "the defaults are the first preset");

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DCombTables{kParams, kPresets.names, kPresets.values,
                                            DefaultWrite::WholeValue};

// The render asks the host for the parameters in this order, each once, at its start.
namespace {
using P = D3DCombParam;
constexpr auto kReadOrder =
    MakeReadOrder<K>({P::Slices, P::Cohesion, P::Orientation, P::Reverse, P::Depth, P::Stretch,
                      P::FlightSpeed, P::FlightDelay, P::Angle, P::Fog, P::Glow});
} // namespace

constinit const EffectDescription kD3DCombDescription{
    .className = "D3DComb",
    .displayName = "3D Comb",
    .flags = kOpaqueFlags,
    .tables = kD3DCombTables,
    .readOrder = kReadOrder,
    .ambient = {.constant = kJustBelowSixTenths},
    .eyeDistance = 5.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::DrawsAtZero,
    .reverseParam = D3DCombParam::Reverse,
    .backgroundParam = kNoParam,
};

} // namespace veltrane
