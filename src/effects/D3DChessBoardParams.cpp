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

constexpr auto kPresetList = std::to_array<NamedPreset<K>>({
    {"Cart Wheel", MakePreset<K>(FloatValue(0.0f), FloatValue(0.0f),
                                 PointValue(0.53488374f, 0.55813956f), PointValue(0.0f, 1.0f),
                                 PointValue(0.0f, 1.0f), BoolValue(true), ChoiceValue(1))},
    // Diagonal Down Left: on a board of 5 x 5 the end tile lies three rows up and two
    // columns right of the start: the board flies down and to the left, receding a little.
    {"Diagonal Down Left", MakePreset<K>(FloatValue(0.4f), FloatValue(0.15f),
                                         PointValue(0.35f, 0.6f), PointValue(0.3f, 0.9f),
                                         PointValue(0.7f, 0.3f), BoolValue(false), ChoiceValue(2))},
    // Diagonal Down Right: the mirror image: down and to the right.
    {"Diagonal Down Right",
     MakePreset<K>(FloatValue(0.4f), FloatValue(0.15f), PointValue(0.65f, 0.6f),
                   PointValue(0.7f, 0.9f), PointValue(0.3f, 0.3f), BoolValue(false),
                   ChoiceValue(2))},
    // Diagonal Up Left: the mirror image of Diagonal Down Left top to bottom.
    {"Diagonal Up Left", MakePreset<K>(FloatValue(0.4f), FloatValue(0.15f), PointValue(0.35f, 0.4f),
                                       PointValue(0.3f, 0.1f), PointValue(0.7f, 0.7f),
                                       BoolValue(false), ChoiceValue(2))},
    // Diagonal Up Right: up and to the right.
    {"Diagonal Up Right", MakePreset<K>(FloatValue(0.4f), FloatValue(0.15f),
                                        PointValue(0.65f, 0.4f), PointValue(0.7f, 0.1f),
                                        PointValue(0.3f, 0.7f), BoolValue(false), ChoiceValue(2))},
    // The pushes and rolls run on the 3 x 3 board from a neighbour of the centre tile to
    // the centre tile. A point picks column int(3x - 0.5) and row int(3(1 - y) - 0.5), so
    // x = 0.15, 0.6, 0.9 pick columns 0, 1, 2 and y = 0.85, 0.4, 0.1 rows 0, 1, 2, each
    // at least 0.05 inside its tile: float rounding never moves them to a neighbour. Row 0
    // is the bottom row of the picture: a point's y runs down the screen.
    //
    // Push Down: no depth: the outgoing tile, starting on the bottom neighbour of the
    // centre, is pushed down off the screen by the incoming centre tile.
    {"Push Down", MakePreset<K>(FloatValue(0.2f), FloatValue(0.0f), PointValue(0.5f, 0.5f),
                                PointValue(0.6f, 0.85f), PointValue(0.6f, 0.4f), BoolValue(false),
                                ChoiceValue(2))},
    // Push Left: the incoming tile slides in from the right, pushing the outgoing one left.
    {"Push Left", MakePreset<K>(FloatValue(0.2f), FloatValue(0.0f), PointValue(0.5f, 0.5f),
                                PointValue(0.15f, 0.4f), PointValue(0.6f, 0.4f), BoolValue(false),
                                ChoiceValue(2))},
    // Push Right: the mirror image: the outgoing tile is pushed off to the right.
    {"Push Right", MakePreset<K>(FloatValue(0.2f), FloatValue(0.0f), PointValue(0.5f, 0.5f),
                                 PointValue(0.9f, 0.4f), PointValue(0.6f, 0.4f), BoolValue(false),
                                 ChoiceValue(2))},
    // Push Up: the incoming tile comes up from the bottom, pushing the outgoing one up.
    {"Push Up", MakePreset<K>(FloatValue(0.2f), FloatValue(0.0f), PointValue(0.5f, 0.5f),
                              PointValue(0.6f, 0.1f), PointValue(0.6f, 0.4f), BoolValue(false),
                              ChoiceValue(2))},
    // Quad Tiles: a board of four tiles recedes until all four show, then closes in on
    // the incoming tile above the start, over the incoming picture.
    {"Quad Tiles", MakePreset<K>(FloatValue(0.0f), FloatValue(0.7f), PointValue(0.5f, 0.65f),
                                 PointValue(0.75f, 0.75f), PointValue(0.75f, 0.25f),
                                 BoolValue(false), ChoiceValue(1))},
    // Roll Down: Push Down on a receding board that tips about the horizontal axis and
    // rolls about the view axis as it goes.
    {"Roll Down", MakePreset<K>(FloatValue(0.2f), FloatValue(0.35f), PointValue(0.505f, 1.0f),
                                PointValue(0.6f, 0.85f), PointValue(0.6f, 0.4f), BoolValue(false),
                                ChoiceValue(2))},
    // Roll Left: Push Left on a receding board that tips about the vertical axis.
    {"Roll Left", MakePreset<K>(FloatValue(0.2f), FloatValue(0.35f), PointValue(0.0f, 0.5f),
                                PointValue(0.15f, 0.4f), PointValue(0.6f, 0.4f), BoolValue(false),
                                ChoiceValue(2))},
    // Roll Right: the mirror image of Roll Left.
    {"Roll Right", MakePreset<K>(FloatValue(0.2f), FloatValue(0.35f), PointValue(1.0f, 0.5f),
                                 PointValue(0.9f, 0.4f), PointValue(0.6f, 0.4f), BoolValue(false),
                                 ChoiceValue(2))},
    // Roll Up: the mirror image of Roll Down.
    {"Roll Up", MakePreset<K>(FloatValue(0.2f), FloatValue(0.35f), PointValue(0.5f, 0.0f),
                              PointValue(0.6f, 0.1f), PointValue(0.6f, 0.4f), BoolValue(false),
                              ChoiceValue(2))},
    // Somersault: the 3 x 3 board tips over forwards by up to 54 degrees (never edge-on,
    // so it never leaves the screen empty) while it turns once about the view axis, upside
    // down half-way, and lands upright on the tile below its start: head over heels.
    {"Somersault", MakePreset<K>(FloatValue(0.2f), FloatValue(1.0f), PointValue(0.5f, 1.0f),
                                 PointValue(0.6f, 0.1f), PointValue(0.6f, 0.4f), BoolValue(true),
                                 ChoiceValue(2))},
    {"Spinning Mosaic",
     MakePreset<K>(FloatValue(1.0f), FloatValue(0.52f), PointValue(0.5f, 0.55813956f),
                   PointValue(0.61627907f, 0.60465115f), PointValue(0.41860464f, 0.39534885f),
                   BoolValue(true), ChoiceValue(2))},
    // Tic Tac Toe: the 3 x 3 board recedes far enough to show all nine squares, then
    // closes in on the centre square from the one below it.
    {"Tic Tac Toe", MakePreset<K>(FloatValue(0.2f), FloatValue(1.0f), PointValue(0.5f, 0.7f),
                                  PointValue(0.5f, 0.16666667f), PointValue(0.5f, 0.5f),
                                  BoolValue(false), ChoiceValue(1))},
    // Vertical Hold: no depth: a 10 x 10 board scrolls down through nine tiles like a
    // television picture that has lost its vertical hold.
    {"Vertical Hold", MakePreset<K>(FloatValue(1.0f), FloatValue(0.0f), PointValue(0.5f, 0.5f),
                                    PointValue(0.55f, 0.95f), PointValue(0.55f, 0.05f),
                                    BoolValue(false), ChoiceValue(2))},
});

constexpr auto kPresets = MakePresetTable(kParams, kPresetList);

} // namespace

constinit const EffectTables kD3DChessBoardTables{kParams, kPresets.names, kPresets.values,
                                                  DefaultWrite::TypeBytes};

// The render asks the host for the parameters in this order, each once, at its start.
namespace {
using P = D3DChessBoardParam;
constexpr auto kReadOrder =
    MakeReadOrder<K>({P::Grid, P::Start, P::End, P::Background, P::Tilt, P::Depth, P::Turn});
} // namespace

constinit const EffectDescription kD3DChessBoardDescription{
    .className = "D3DChessBoard",
    .displayName = "3D Checker Board",
    .flags = kLayeredFlags,
    .tables = kD3DChessBoardTables,
    .readOrder = kReadOrder,
    .ambient = {.constant = kJustBelowSixTenths},
    .eyeDistance = 6.0,
    .rendererFlags = RendererFlags::LeftAlone,
    .edge = ProgressEdge::CopiesAtZero,
    .reverseParam = kNoParam,
    .backgroundParam = D3DChessBoardParam::Background,
};

} // namespace veltrane
