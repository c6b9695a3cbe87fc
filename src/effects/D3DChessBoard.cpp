#include "effects/D3DChessBoard.h"

#include <algorithm>
#include <cmath>

#include "effects/D3DChessBoardParams.h"
#include "effects/FrameContext.h"
#include "effects/SliderMapping.h"
#include "render3d/MathUtil.h"
#include "render3d/QuadMesh.h"

namespace veltrane {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr int32_t kMinTiles = 2;
constexpr int32_t kMaxTiles = 10;
// The flight eases in and out with this power over the whole transition (edge 0.5).
constexpr double kFlightEasePower = 1.5;
constexpr double kFlightEaseEdge = 0.5;
// Tilt and roll per tile and unit of depth, in half turns.
constexpr double kTurnPerTile = 0.1;
// How far back the board recedes per tile and unit of depth at mid-flight: 15 * 0.5.
constexpr double kPushPerTile = 15.0;
// Without the turn option the board rolls by half its tilt angle.
constexpr double kRollScale = 0.5;

// The tile's centre: tiles are two units wide and the board spans -n..n on both axes.
Vector3D TileCentre(const D3DChessBoard::Tile& tile, int32_t tiles) {
    return Vector3D{2.0 * tile.column - tiles + 1.0, tiles - 2.0 * tile.row - 1.0, 0.0};
}

// n x n screen-sized tiles row by row from the top, the incoming picture on the squares
// whose row and column add up to an even number. The tiles are drawn from the front
// only: the renderer is never two-sided here, so a tile turned away leaves a gap.
QuadMesh BuildBoard(int32_t tiles, const ImageBuffer* outgoing, const ImageBuffer* incoming) {
    QuadMesh board;
    board.faces.reserve(static_cast<size_t>(tiles) * tiles);
    const TextureRect whole{0.0, 0.0, 1.0, 1.0};
    for (int32_t i = 0; i < tiles; ++i) {
        const double top = tiles - 2.0 * i;
        for (int32_t j = 0; j < tiles; ++j) {
            const double left = 2.0 * j - tiles;
            board.AddFace(QuadFace({left, top, 0.0}, {left + 2.0, top, 0.0},
                                   {left + 2.0, top - 2.0, 0.0}, {left, top - 2.0, 0.0},
                                   (i + j) % 2 == 0 ? incoming : outgoing, nullptr, MirrorLeftRight,
                                   whole, whole));
        }
    }
    return board;
}

} // namespace

D3DChessBoard::D3DChessBoard() : TransitionEffect(kD3DChessBoardDescription) {
}

bool D3DChessBoard::DrawFrame(FrameContext& frame) {
    using P = D3DChessBoardParam;
    const int32_t tiles = CountParam(frame.params.Float(P::Grid), kMinTiles, kMaxTiles);
    const ParamValue start = frame.params.Point(P::Start);
    const ParamValue end = frame.params.Point(P::End);
    const ParamValue tilt = frame.params.Point(P::Tilt);
    const float depth = frame.params.Float(P::Depth);
    const bool turn = frame.params.Bool(P::Turn);
    // The tilt point's x runs against the turn about y, its y with the turn about x.
    const auto tiltX = static_cast<float>(1.0 - tilt.point.x);
    const float tiltY = tilt.point.y;

    if (frame.AtProgressEdge()) {
        return true;
    }
    frame.DrawBackground();

    // The points' y runs up the picture; tile rows are counted from the top.
    const Tile first =
        PickTile(start.point.x, static_cast<float>(1.0 - start.point.y), tiles, false);
    const Tile last = PickTile(end.point.x, static_cast<float>(1.0 - end.point.y), tiles, true);
    const Vector3D s = TileCentre(first, tiles);
    const Vector3D e = TileCentre(last, tiles);

    QuadMesh board = BuildBoard(tiles, &frame.views.a, &frame.views.b);
    board.Transform(Matrix4::Translation(-s.x, -s.y, 0.0)); // the start tile on the screen
    frame.renderer.SetWorldMatrix(CameraPath(frame.t, depth, tiles, tiltX, tiltY, s.x - e.x,
                                             s.y - e.y, 0.0, kRollScale, s.x, s.y, turn));
    frame.renderer.DrawMesh(&board, kFaceWarpMode);
    return true;
}

D3DChessBoard::Tile D3DChessBoard::PickTile(float columnFraction, float rowFraction, int32_t tiles,
                                            bool incoming) {
    // A point outside 0..1 (or NaN) is held to the board's edge tiles; inside it the
    // clamp changes nothing.
    auto index = [tiles](float fraction) {
        return std::clamp(TruncateToInt32(double(fraction) * tiles - 0.5), 0, tiles - 1);
    };
    Tile tile{index(rowFraction), index(columnFraction)};
    const bool showsIncoming = (tile.row + tile.column) % 2 == 0;
    if (showsIncoming != incoming) {
        if (tile.row < tiles - 1) {
            ++tile.row;
        } else if (tile.column < tiles - 1) {
            ++tile.column;
        } else {
            --tile.row;
        }
    }
    return tile;
}

Matrix4 D3DChessBoard::CameraPath(double t, double depth, int tiles, double tiltX, double tiltY,
                                  double pathX, double pathY, double pathZ, double rollScale,
                                  double pivotX, double pivotY, bool turn) {
    const double v = EaseInOut(t, kFlightEasePower, kFlightEaseEdge);
    const double u = std::sin(kPi * v);
    const double q = tiles * u * kPi * kTurnPerTile * depth;
    const double sense = tiltX >= 0.5 ? 1.0 : -1.0;
    const double roll = turn ? 2.0 * sense * v * kPi : 2.0 * sense * q * rollScale;

    // Built in the order the point meets the factors: the pivot first, its undoing last.
    return Matrix4::Translation(pivotX, pivotY, 0.0)
        .PreMultiply(Matrix4::RotationZ(roll))
        .PreMultiply(Matrix4::RotationX((2.0 * tiltY - 1.0) * q))
        .PreMultiply(Matrix4::RotationY((2.0 * tiltX - 1.0) * q))
        .PreMultiply(Matrix4::Translation(0.0, 0.0, -kPushPerTile * depth * u * tiles * 0.5))
        .PreMultiply(Matrix4::Translation(v * pathX, v * pathY, v * pathZ))
        .PreMultiply(Matrix4::Translation(-pivotX, -pivotY, 0.0));
}

} // namespace veltrane
