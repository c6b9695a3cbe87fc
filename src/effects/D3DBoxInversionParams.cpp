#include "effects/D3DBoxInversionParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 速率 (rate): a higher rate gives a shorter, faster fold window
    FloatParam("\xCB\xD9\xC2\xCA", 0.5f, 0.0f, 100.0f, Slider::Continuous, {0, 0, 48, 30}),
    // 深度 (depth, ends in a blank): how far the camera sways back during the fold
    FloatParam(kDepthName, 0.9f, 0.0f, 100.0f, Slider::Continuous, {66, 0, 48, 30}),
    // 倾斜 (tilt): the point the camera sways towards
    PointParam(kTiltName, 0.255814f, 0.767442f, {132, 0, 180, 30}),
    // 反相 (reverse)
    BoolParam(kReverseName, false, {0, 100, 114, 10}),
    // 背景 (background)
    ChoiceParam(kBackgroundName, 2, kBackgroundLabels, {132, 90, 114, 20}),
});
constexpr std::size_t K = kParams.size();
static_assert(K == D3DBoxInversionParam::Count);

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    {"Cube Change", MakePreset<K>(FloatValue(0.83f), FloatValue(0.46999997f),
                                  PointValue(1.0f, 1.0f), BoolValue(false), ChoiceValue(2))},
    {"Enter the Box", MakePreset<K>(FloatValue(0.0f), FloatValue(0.0f), PointValue(0.5f, 0.5f),
                                    BoolValue(true), ChoiceValue(1))},
    // The four "Face" presets sway the box so that it looks towards a corner of the
    // frame, showing the two sides opposite that corner while it folds: the tilt point is
    // the corner (x 1 right, y 1 bottom). A moderate depth keeps the net large on the screen.
    // Left and right rows differ only in x, so each pair are mirror images.
    {"Face Bottom Left", MakePreset<K>(FloatValue(0.5f), FloatValue(0.6f), PointValue(0.0f, 1.0f),
                                       BoolValue(false), ChoiceValue(2))},
    {"Face Bottom Right", MakePreset<K>(FloatValue(0.5f), FloatValue(0.6f), PointValue(1.0f, 1.0f),
                                        BoolValue(false), ChoiceValue(2))},
    {"Face Top Left", MakePreset<K>(FloatValue(0.5f), FloatValue(0.6f), PointValue(0.0f, 0.0f),
                                    BoolValue(false), ChoiceValue(2))},
    {"Face Top Right", MakePreset<K>(FloatValue(0.5f), FloatValue(0.6f), PointValue(1.0f, 0.0f),
                                     BoolValue(false), ChoiceValue(2))},
    // No turn at all: the box backs straight away from the eye, opens into a square-on
    // cross and folds towards the viewer.
    {"Head On", MakePreset<K>(FloatValue(0.5f), FloatValue(0.6f), PointValue(0.5f, 0.5f),
                              BoolValue(false), ChoiceValue(2))},
    {"Sudden", MakePreset<K>(FloatValue(1.0f), FloatValue(0.325f), PointValue(0.5f, 0.5f),
                             BoolValue(false), ChoiceValue(2))},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DBoxInversionTables{kParams, kPresets.names, kPresets.values,
                                                    DefaultWrite::TypeBytes};

// The render asks the host for the parameters in this order, each once, at its start.
namespace {
using P = D3DBoxInversionParam;
constexpr auto kReadOrder =
    MakeReadOrder<K>({P::Rate, P::Tilt, P::Depth, P::Reverse, P::Background});
} // namespace

constinit const EffectDescription kD3DBoxInversionDescription{
    .className = "D3DBoxInversion",
    .displayName = "3D Box Fold",
    .flags = kLayeredFlags,
    .tables = kD3DBoxInversionTables,
    .readOrder = kReadOrder,
    .ambient = {.constant = double(0.050000012f)},
    .eyeDistance = 6.0,
    .rendererFlags = RendererFlags::TwoSided,
    .edge = ProgressEdge::CopiesAtZero,
    .reverseParam = D3DBoxInversionParam::Reverse,
    .backgroundParam = D3DBoxInversionParam::Background,
};

} // namespace veltrane
