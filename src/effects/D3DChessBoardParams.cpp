#include "effects/D3DChessBoardParams.h"

#include "effects/ParamNames.h"

namespace veltrane {

namespace {

constexpr auto kParams = std::to_array<ParamDescriptor>({
    // 栅格 (grid): tiles per side of the board
    FloatParam("\xD5\xA4\xB8\xF1", 0.2f, 2.0f, 10.0f, Slider::Count, {0, 0, 48, 30}),
    // 深度 (depth, ends in a blank): how far the board moves away on its flight
    FloatParam(kDepthName, 0.6f, 0.0f, 100.0f, Slider::Continuous, {66, 0, 48, 30}),
    // 倾斜 (tilt): how the board tilts about the horizontal and vertical axes
    PointParam(kTiltName, 0.2f, 0.9f, {198, 0, 180, 30}),
    // 起点 (start): the tile that fills the screen at the start
    PointParam("\xC6\xF0\xB5\xE3", 0.2f, 0.8f, {0, 90, 180, 30}),
    // 终 (end): the tile that fills the screen at the end
    PointParam("\xD6\xD5", 0.8f, 0.2f, {198, 90, 180, 30}),
    // 转动 (turn): one full spin about the view axis instead of the roll
    BoolParam(kTurnName, false, {132, 47, 60, 10}),
    // 背景 (background)
    ChoiceParam(kBackgroundName, 2, kBackgroundLabels, {0, 180, 114, 20}),
});
constexpr std::size_t K = kParams.size();
static_assert(K == D3DChessBoardParam::Count);

// Rows marked kUntuned hold the descriptor defaults until they are tuned together with
// the effect's render.
constexpr PresetRow<K> kUntuned = DefaultPreset(kParams);

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    {"Cart Wheel", MakePreset<K>(FloatValue(0.0f), FloatValue(0.0f),
                                 PointValue(0.53488374f, 0.55813956f), PointValue(0.0f, 1.0f),
                                 PointValue(0.0f, 1.0f), BoolValue(true), ChoiceValue(1))},
    {"Diagonal Down Left", kUntuned},
    {"Diagonal Down Right", kUntuned},
    {"Diagonal Up Left", kUntuned},
    {"Diagonal Up Right", kUntuned},
    {"Push Down", kUntuned},
    {"Push Left", kUntuned},
    {"Push Right", kUntuned},
    {"Push Up", kUntuned},
    {"Quad Tiles", kUntuned},
    {"Roll Down", kUntuned},
    {"Roll Left", kUntuned},
    {"Roll Right", kUntuned},
    {"Roll Up", kUntuned},
    {"Somersault", kUntuned},
    {"Spinning Mosaic",
     MakePreset<K>(FloatValue(1.0f), FloatValue(0.52f), PointValue(0.5f, 0.55813956f),
                   PointValue(0.61627907f, 0.60465115f), PointValue(0.41860464f, 0.39534885f),
                   BoolValue(true), ChoiceValue(2))},
    {"Tic Tac Toe", kUntuned},
    {"Vertical Hold", kUntuned},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DChessBoardTables{kParams, kPresets.names, kPresets.values,
                                                  DefaultWrite::TypeBytes};

constinit const EffectDescription kD3DChessBoardDescription{
    .className = "D3DChessBoard",
    .displayName = "3D Checker Board",
    .flags = kLayeredFlags,
    .tables = kD3DChessBoardTables,
    .ambient = {.constant = kJustBelowSixTenths},
    .eyeDistance = 6.0,
    .rendererFlags = RendererFlags::LeftAlone,
    .edge = ProgressEdge::CopiesAtZero,
    .reverseParam = kNoParam,
    .backgroundParam = D3DChessBoardParam::Background,
};

} // namespace veltrane
