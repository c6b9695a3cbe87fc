/*
 * Builds everything the host and the renderer need to know about the "3D Pizza Boxes" effect: the
 * parameter descriptors, the named presets, the stored tables, the order the render reads
 * parameters in, and the effect description that ties them together. Descriptor order must match
 * D3DLayersParam's indexes, because D3DLayers::DrawFrame reads each value by those indexes and
 * each preset row gives one value per descriptor in the same order. The description refers to the
 * tables and the read order, so both must be built before it.
 */
#include "effects/D3DLayersParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

// Entries follow D3DLayersParam's order (Slices, Cohesion, Depth, DecayFlow, Orientation, ...),
// not the panel layout, which the rectangles set. Moving an entry shifts every preset column and
// every index DrawFrame reads. DrawFrame treats Orientation 0 as horizontal slices turning about y
// and any other value as vertical slices turning about x. It passes the decay/flow raw value
// through MapParam with 5.0 and 0.0 to get the wobble amplitude.
constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 切片 (slices): number of boxes
    FloatParam(kSlicesName, 0.43f, 1.0f, 10.0f, Slider::Count, {0, 0, 48, 30}),
    // 内聚力 (cohesion): how much the boxes' motions overlap in time
    FloatParam(kCohesionName, 0.85f, 0.0f, 100.0f, Slider::Continuous, {66, 0, 48, 30}),
    // 深度 (depth, ends in a blank)
    FloatParam(kDepthName, 0.25f, 0.0f, 100.0f, Slider::Continuous, {132, 0, 48, 30}),
    // 衰退&& 流动 (decay && flow, two ampersands and a blank): wobble amplitude
    FloatParam("\xCB\xA5\xCD\xCB\x26\x26\x20\xC1\xF7\xB6\xAF", 0.405f, 0.0f, 100.0f,
               Slider::Continuous, {198, 0, 48, 30}),
    // 定位 (orientation): horizontal or vertical slices
    ChoiceParam(kOrientationName, 0, kHorizontalVerticalLabels, {0, 90, 114, 20}),
    // 转动右 (turn right)
    BoolParam("\xD7\xAA\xB6\xAF\xD3\xD2", false, {0, 145, 114, 10}),
    // 伸展 (stretch)
    BoolParam(kStretchName, false, {0, 175, 114, 10}),
    // 交替 (alternate)
    BoolParam("\xBD\xBB\xCC\xE6", false, {0, 205, 114, 10}),
    // 雾 (fog): bloom of the glow
    FloatParam(kFogName, 0.0f, 0.0f, 100.0f, Slider::Continuous, {132, 90, 48, 30}),
    // 发光 (glow): tone of the glow
    FloatParam(kGlowName, 0.0f, 0.0f, 100.0f, Slider::Continuous, {198, 90, 48, 30}),
    // 背景 (background)
    ChoiceParam(kBackgroundName, 0, kBackgroundLabels, {132, 181, 114, 20}),
});
// Eleven descriptors, the same as the entries in D3DLayersParam before Count.
constexpr std::size_t K = kParams.size();
// Only the count is checked: two same-typed entries swapped in the list still compile and silently
// exchange meanings.
static_assert(K == D3DLayersParam::Count);

// Each row holds eleven values in descriptor order: slices, cohesion, depth, decay/flow,
// orientation, turn right, stretch, alternate, fog, glow, background. Each "Cube" pair differs
// only in turn right, e.g. "Cube Down" and "Cube Up" both use orientation 1. Each "Metal Cube" row
// is its "Cube" row with fog 0.3 and glow 0.8 added.
constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    {"Box Stack Left",
     MakePreset<K>(FloatValue(0.425f), FloatValue(0.37f), FloatValue(0.0f), FloatValue(0.0f),
                   ChoiceValue(0), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    {"Box Stack Right",
     MakePreset<K>(FloatValue(0.425f), FloatValue(0.37f), FloatValue(0.0f), FloatValue(0.0f),
                   ChoiceValue(0), BoolValue(true), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    {"Casino", MakePreset<K>(FloatValue(0.45f), FloatValue(0.5f), FloatValue(0.2f),
                             FloatValue(0.0f), ChoiceValue(1), BoolValue(false), BoolValue(false),
                             BoolValue(true), FloatValue(0.3f), FloatValue(0.6f), ChoiceValue(0))},
    {"Cube Down",
     MakePreset<K>(FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.5f), FloatValue(0.0f),
                   ChoiceValue(1), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    {"Cube Left",
     MakePreset<K>(FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.5f), FloatValue(0.0f),
                   ChoiceValue(0), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    {"Cube Right",
     MakePreset<K>(FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.5f), FloatValue(0.0f),
                   ChoiceValue(0), BoolValue(true), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    {"Cube Up",
     MakePreset<K>(FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.5f), FloatValue(0.0f),
                   ChoiceValue(1), BoolValue(true), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    {"Flying Saucers",
     MakePreset<K>(FloatValue(0.47000003f), FloatValue(0.78000003f), FloatValue(0.7f),
                   FloatValue(0.61f), ChoiceValue(0), BoolValue(true), BoolValue(true),
                   BoolValue(true), FloatValue(0.415f), FloatValue(1.0f), ChoiceValue(2))},
    {"Horizontal Shuffle",
     MakePreset<K>(FloatValue(0.8f), FloatValue(0.7f), FloatValue(0.3f), FloatValue(0.2f),
                   ChoiceValue(0), BoolValue(false), BoolValue(true), BoolValue(true),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    {"In Your Face",
     MakePreset<K>(FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.0f), FloatValue(0.7f),
                   ChoiceValue(0), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    {"Levitate",
     MakePreset<K>(FloatValue(0.23f), FloatValue(0.9f), FloatValue(0.6f), FloatValue(0.0f),
                   ChoiceValue(0), BoolValue(false), BoolValue(true), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    {"Light Boxes",
     MakePreset<K>(FloatValue(0.56f), FloatValue(0.5f), FloatValue(0.2f), FloatValue(0.0f),
                   ChoiceValue(1), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.5f), FloatValue(1.0f), ChoiceValue(2))},
    {"Metal Cube Down",
     MakePreset<K>(FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.5f), FloatValue(0.0f),
                   ChoiceValue(1), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.3f), FloatValue(0.8f), ChoiceValue(0))},
    {"Metal Cube Left",
     MakePreset<K>(FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.5f), FloatValue(0.0f),
                   ChoiceValue(0), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.3f), FloatValue(0.8f), ChoiceValue(0))},
    {"Metal Cube Right",
     MakePreset<K>(FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.5f), FloatValue(0.0f),
                   ChoiceValue(0), BoolValue(true), BoolValue(false), BoolValue(false),
                   FloatValue(0.3f), FloatValue(0.8f), ChoiceValue(0))},
    {"Metal Cube Up",
     MakePreset<K>(FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.5f), FloatValue(0.0f),
                   ChoiceValue(1), BoolValue(true), BoolValue(false), BoolValue(false),
                   FloatValue(0.3f), FloatValue(0.8f), ChoiceValue(0))},
    {"Three Boxes",
     MakePreset<K>(FloatValue(0.23f), FloatValue(0.5f), FloatValue(0.2f), FloatValue(0.1f),
                   ChoiceValue(0), BoolValue(false), BoolValue(false), BoolValue(false),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
    {"Vertical Shuffle",
     MakePreset<K>(FloatValue(0.8f), FloatValue(0.7f), FloatValue(0.3f), FloatValue(0.2f),
                   ChoiceValue(1), BoolValue(false), BoolValue(true), BoolValue(true),
                   FloatValue(0.0f), FloatValue(0.0f), ChoiceValue(0))},
});

// The names and values produced here are the preset columns of kD3DLayersTables below.
constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

// Uses DefaultWrite::TypeBytes, where the louver grid uses WholeValue. The descriptor defaults
// match no preset row: slices defaults to 0.43, while the nearest preset, "Box Stack Left", uses
// 0.425.
constinit const EffectTables kD3DLayersTables{kParams, kPresets.names, kPresets.values,
                                              DefaultWrite::TypeBytes};

// The render asks the host for the parameters in this order, each once, at its start.
namespace {
using P = D3DLayersParam;
// Lists all eleven indexes, once each, but not in descriptor order: Orientation and Background
// come before Depth, and DecayFlow comes last. Reordering the descriptors therefore leaves this
// sequence unchanged; keep it in step by hand.
constexpr auto kReadOrder =
    MakeReadOrder<K>({P::Slices, P::Cohesion, P::Orientation, P::Background, P::Depth, P::TurnRight,
                      P::Stretch, P::Alternate, P::Fog, P::Glow, P::DecayFlow});
} // namespace

// Ambient light is the constant 0.5, since this effect has no shading slider. reverseParam is
// kNoParam; turn right and alternate are the only direction controls. Unlike the louver effects'
// TwoSided, the renderer flags are LeftAlone, matching DrawFrame's one-sided drawing of the closed
// boxes. The effect also uses DrawsAtZero and an eye distance of 5.0.
constinit const EffectDescription kD3DLayersDescription{
    .className = "D3DLayers",
    .displayName = "3D Pizza Boxes",
    .flags = kLayeredFlags,
    .tables = kD3DLayersTables,
    .readOrder = kReadOrder,
    .ambient = {.constant = 0.5},
    .eyeDistance = 5.0,
    .rendererFlags = RendererFlags::LeftAlone,
    .edge = ProgressEdge::DrawsAtZero,
    .reverseParam = kNoParam,
    .backgroundParam = D3DLayersParam::Background,
};

} // namespace veltrane
