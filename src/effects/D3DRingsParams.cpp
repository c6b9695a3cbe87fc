#include "effects/D3DRingsParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 底纹 (shading): raw 1 means no ambient light
    FloatParam(kShadingName, 0.5f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 画框 (frames): number of rings
    FloatParam("\xBB\xAD\xBF\xF2", 0.2f, 1.0f, 15.0f, Slider::Count, {66, 0, 48, 30}),
    // 内聚力 (cohesion): how much the rings' turns overlap in time
    FloatParam(kCohesionName, 0.45f, 0.0f, 100.0f, Slider::Continuous, {132, 0, 48, 30}),
    // 深度 (depth, ends in a blank): amount of camera sway
    FloatParam(kDepthName, 0.6f, 0.0f, 100.0f, Slider::Continuous, {198, 0, 48, 30}),
    // 倾斜 (tilt): the point the camera sways towards
    PointParam(kTiltName, 0.2f, 0.9f, {0, 90, 180, 30}),
    // 旋转 (rotation): rings turn about the horizontal or the vertical axis
    ChoiceParam(kRotationName, 0, kVerticalHorizontalLabels, {198, 90, 80, 20}),
    // 反相 (reverse)
    BoolParam(kReverseName, true, {198, 140, 80, 10}),
    // 背景 (background)
    ChoiceParam(kBackgroundName, 2, kBackgroundLabels, {0, 180, 114, 20}),
});
constexpr std::size_t K = kParams.size();
static_assert(K == D3DRingsParam::Count);

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    {"Cascading Frames",
     MakePreset<K>(FloatValue(0.38f), FloatValue(0.39499998f), FloatValue(0.495f), FloatValue(0.0f),
                   PointValue(0.39534885f, 0.44186047f), ChoiceValue(0), BoolValue(false),
                   ChoiceValue(0))},
    // Three rings turning about the upright axis, the centre one first, so the new picture
    // enters from the middle through revolving frames while the picture sways back.
    {"Entering Turnstiles",
     MakePreset<K>(FloatValue(0.5f), FloatValue(0.15f), FloatValue(0.6f), FloatValue(0.3f),
                   PointValue(0.5f, 0.5f), ChoiceValue(1), BoolValue(true), ChoiceValue(0))},
    // The whole picture as one frame tips over its horizontal centre line while it drifts
    // back and tilts.
    {"Floating Picture",
     MakePreset<K>(FloatValue(0.4f), FloatValue(0.0f), FloatValue(0.5f), FloatValue(0.7f),
                   PointValue(0.3f, 0.7f), ChoiceValue(0), BoolValue(false), ChoiceValue(2))},
    // Four rings tipping over one strictly after another, outermost first.
    {"Four Flips",
     MakePreset<K>(FloatValue(0.5f), FloatValue(0.25f), FloatValue(0.0f), FloatValue(0.0f),
                   PointValue(0.5f, 0.5f), ChoiceValue(0), BoolValue(false), ChoiceValue(0))},
    {"Frames In Space!",
     MakePreset<K>(FloatValue(0.465f), FloatValue(0.39499998f), FloatValue(0.495f),
                   FloatValue(0.25f), PointValue(0.872093f, 0.11627907f), ChoiceValue(0),
                   BoolValue(false), ChoiceValue(2))},
    // Eight rings played backwards: the centre frame turns first and the new picture grows
    // outwards ring by ring.
    {"Grow From Center",
     MakePreset<K>(FloatValue(0.4f), FloatValue(0.5f), FloatValue(0.3f), FloatValue(0.0f),
                   PointValue(0.5f, 0.5f), ChoiceValue(0), BoolValue(true), ChoiceValue(0))},
    // All fifteen rings revolving about the upright axis in a broad overlapping wave, like
    // the blades of a reel mower, while the picture sways.
    {"Mower",
     MakePreset<K>(FloatValue(0.6f), FloatValue(1.0f), FloatValue(0.8f), FloatValue(0.3f),
                   PointValue(0.5f, 0.8f), ChoiceValue(1), BoolValue(false), ChoiceValue(2))},
    // "Grow From Center" forwards: the rings turn from the outside into the centre.
    {"Rotate Into Center",
     MakePreset<K>(FloatValue(0.4f), FloatValue(0.5f), FloatValue(0.3f), FloatValue(0.0f),
                   PointValue(0.5f, 0.5f), ChoiceValue(0), BoolValue(false), ChoiceValue(0))},
    // Ten rings turning nearly together while the picture swings far back and tilts, which
    // warps the grid of frames.
    {"Rotating Warp",
     MakePreset<K>(FloatValue(0.6f), FloatValue(0.65f), FloatValue(0.9f), FloatValue(0.8f),
                   PointValue(0.85f, 0.85f), ChoiceValue(0), BoolValue(false), ChoiceValue(2))},
    // The whole picture as one frame turns over about its upright centre line.
    {"Simple Flip",
     MakePreset<K>(FloatValue(0.5f), FloatValue(0.0f), FloatValue(1.0f), FloatValue(0.0f),
                   PointValue(0.5f, 0.5f), ChoiceValue(1), BoolValue(false), ChoiceValue(2))},
    // Three rings swinging about the upright axis like doors, outermost first.
    {"Triple Doors",
     MakePreset<K>(FloatValue(0.4f), FloatValue(0.15f), FloatValue(0.3f), FloatValue(0.0f),
                   PointValue(0.5f, 0.5f), ChoiceValue(1), BoolValue(false), ChoiceValue(0))},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DRingsTables{kParams, kPresets.names, kPresets.values,
                                             DefaultWrite::TypeBytes};

// The render asks the host for the parameters in this order, each once, at its start.
namespace {
using P = D3DRingsParam;
constexpr auto kReadOrder = MakeReadOrder<K>({P::Shading, P::Frames, P::Cohesion, P::Rotation,
                                              P::Reverse, P::Background, P::Tilt, P::Depth});
} // namespace

constinit const EffectDescription kD3DRingsDescription{
    .className = "D3DRings",
    .displayName = "3D Rotating Frames",
    .flags = kLayeredFlags,
    .tables = kD3DRingsTables,
    .readOrder = kReadOrder,
    .ambient = {.shadingParam = D3DRingsParam::Shading},
    .eyeDistance = 6.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::CopiesAtZero,
    .reverseParam = D3DRingsParam::Reverse,
    .backgroundParam = D3DRingsParam::Background,
};

} // namespace veltrane
