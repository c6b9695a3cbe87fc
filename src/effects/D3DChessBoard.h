// "3D Checker Board": a board of screen-sized tiles, outgoing and incoming pictures in
// alternation like the squares of a chessboard. At the start an outgoing tile fills the
// screen; the board flies (receding, tilting and rolling on the way) until an incoming
// tile fills it.
#pragma once

#include <cstdint>

#include "effects/TransitionEffect.h"
#include "render3d/Matrix4.h"

namespace veltrane {

class D3DChessBoard : public TransitionEffect {
public:
    D3DChessBoard();

    bool DrawFrame(FrameContext& frame) override;

    // A tile of an n x n board: row 0 at the top, column 0 at the left. Tiles whose row
    // and column add up to an even number show the incoming picture.
    struct Tile {
        int32_t row = 0;
        int32_t column = 0;
    };

    // The tile under a point given as fractions of the board's width (from the left) and
    // height (from the top), moved to a neighbour when it shows the other picture: one row
    // down if there is one, else one column right, else one row up.
    static Tile PickTile(float columnFraction, float rowFraction, int32_t tiles, bool incoming);

    // The board's flight as a world matrix, for the raw progress t (eased inside with
    // EaseInOut(t, 1.5, 0.5) to V). Read right to left, the turns act about the pivot
    // (pivotX, pivotY): a roll about the view axis, a tilt about x by (2 tiltY - 1) q and
    // about y by (2 tiltX - 1) q, with q = tiles * sin(pi V) * pi * 0.1 * depth; then a
    // push back by 7.5 * depth * sin(pi V) * tiles, the path (pathX, pathY, pathZ) scaled
    // by V, and the pivot's move undone. The roll is 2 sigma q rollScale, or with `turn`
    // one full turn 2 pi sigma V; sigma is +1 for tiltX >= 0.5, else -1. At V = 0 and
    // V = 1 every turn and the push vanish, leaving only the path.
    static Matrix4 CameraPath(double t, double depth, int tiles, double tiltX, double tiltY,
                              double pathX, double pathY, double pathZ, double rollScale,
                              double pivotX, double pivotY, bool turn);
};

} // namespace veltrane
