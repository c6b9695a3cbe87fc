#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "effects/D3DChessBoard.h"
#include "effects/D3DChessBoardParams.h"
#include "effects/EffectRenderFixture.h"
#include "effects/SliderMapping.h"
#include "render3d/MathUtil.h"

namespace veltrane {
namespace {

constexpr double kPi = 3.141592653589793;

void ExpectPoint(const Vector3D& p, double x, double y, double z, double tolerance) {
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}

// The board of the default points with N = 4: start tile centre
// (-3, 1), end tile centre (1, -1), so the path is (-4, 2) and the board, moved so that
// the start tile sits on the origin, has its centre at (3, -1).
constexpr double kStartX = -3.0, kStartY = 1.0, kEndX = 1.0, kEndY = -1.0;

Matrix4 DefaultPath(double t, double depth, double tiltX, double tiltY, bool turn) {
    return D3DChessBoard::CameraPath(t, depth, 4, tiltX, tiltY, kStartX - kEndX, kStartY - kEndY,
                                     0.0, 0.5, kStartX, kStartY, turn);
}

TEST(D3DChessBoardTest, StartTilesShowTheOutgoingAndEndTilesTheIncomingPicture) {
    // Points as the host gives them (y from the bottom); the row fraction is 1 - y.
    struct Case {
        float x, y;
        int tiles;
        bool incoming;
        int row, column;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {0.2f, 0.8f, 3, false, 1, 0},    // default start on an incoming tile: one row down
        {0.8f, 0.2f, 3, true, 1, 1},     // default end: the centre tile, already incoming
        {0.2f, 0.8f, 4, false, 1, 0},    //
        {0.8f, 0.2f, 4, true, 2, 2},     //
        {0.2f, 0.8f, 10, false, 2, 1},   //
        {0.8f, 0.2f, 10, true, 7, 7},    //
        {0.99f, 0.01f, 4, false, 2, 3},  // bottom-right corner: no row below, no column right
        {0.7f, 0.01f, 4, true, 3, 3},    // (3, 2) is outgoing: one column right
        {0.0f, 1.0f, 2, true, 0, 0},     // int(-0.5) truncates to 0
        {0.0f, 1.0f, 2, false, 1, 0},    //
        {1.0f, 0.0f, 2, true, 1, 1},     //
        {-3.0f, 7.0f, 5, true, 0, 0},    // points off the board hold to its edge tiles
        {nan, nan, 5, false, 1, 0},      //
        {40.0f, -40.0f, 5, false, 3, 4}, //
    };
    for (const Case& c : cases) {
        const D3DChessBoard::Tile tile =
            D3DChessBoard::PickTile(c.x, static_cast<float>(1.0 - c.y), c.tiles, c.incoming);
        EXPECT_EQ(tile.row, c.row) << c.x << "," << c.y << " n " << c.tiles;
        EXPECT_EQ(tile.column, c.column) << c.x << "," << c.y << " n " << c.tiles;
    }
}

TEST(D3DChessBoardTest, TheFlightStartsOnTheStartTileAndEndsOnTheEndTile) {
    // Whatever the depth, tilt and turn: at t = 0 the matrix leaves the board where step
    // H put it (start tile on the origin); at t = 1 the end tile sits on the origin.
    const Vector3D endTile{kEndX - kStartX, kEndY - kStartY, 0.0};
    const Vector3D corner{kEndX - kStartX + 1.0, kEndY - kStartY + 1.0, 0.0};
    for (double depth : {0.0, 0.6, 1.0}) {
        for (bool turn : {false, true}) {
            const Matrix4 start = DefaultPath(0.0, depth, 0.2, 0.9, turn);
            ExpectPoint(start.TransformPoint({0.5, -0.25, 0.0}), 0.5, -0.25, 0.0, 1e-12);
            const Matrix4 end = DefaultPath(1.0, depth, 0.2, 0.9, turn);
            ExpectPoint(end.TransformPoint(endTile), 0.0, 0.0, 0.0, 1e-12);
            ExpectPoint(end.TransformPoint(corner), 1.0, 1.0, 0.0, 1e-12);
        }
    }
}

TEST(D3DChessBoardTest, MidFlightTheBoardRecedesAndRollsAboutItsCentre) {
    // t = 0.5 eases to V = 0.5: sin(pi V) = 1, q = 4 * pi * 0.1 * depth. No tilt (0.5,
    // 0.5); the roll is sigma q with sigma = +1 (tiltX 0.5 counts as >= 0.5).
    EXPECT_DOUBLE_EQ(EaseInOut(0.5, 1.5, 0.5), 0.5);
    const double depth = 0.6;
    const double q = 4 * kPi * 0.1 * depth;
    const double push = -7.5 * depth * 4;
    const Matrix4 m = DefaultPath(0.5, depth, 0.5, 0.5, false);
    // The board's centre (3, -1) stays on the path, pushed back.
    ExpectPoint(m.TransformPoint({3.0, -1.0, 0.0}), 3.0 - 2.0, -1.0 + 1.0, push, 1e-12);
    // One unit to the right of the centre turns clockwise by q as the viewer sees it.
    ExpectPoint(m.TransformPoint({4.0, -1.0, 0.0}), 1.0 + std::cos(q), -std::sin(q), push, 1e-12);
    // tiltX below 0.5 flips the roll's sense.
    const Matrix4 mirrored = DefaultPath(0.5, depth, 0.49, 0.5, false);
    EXPECT_NEAR(mirrored.TransformPoint({4.0, -1.0, 0.0}).y, std::sin(q), 1e-12);
}

TEST(D3DChessBoardTest, TiltsTurnAboutTheBoardAxesInProportionToTheirOffset) {
    // At V = 0.5 with depth 1 and N = 4: q = 0.4 pi. A roll scale of 0 leaves the tilts
    // alone: tiltX 1 turns by +q about y (the right side comes towards the eye), tiltY 0
    // by -q about x (the top comes towards the eye); the opposite tilts the other way.
    const double q = 0.4 * kPi;
    struct Case {
        double tiltX, tiltY;
        Vector3D point; // relative to the board's centre
        Vector3D expected;
    };
    const Case cases[] = {
        {1.0, 0.5, {1, 0, 0}, {std::cos(q), 0, std::sin(q)}},
        {0.0, 0.5, {1, 0, 0}, {std::cos(q), 0, -std::sin(q)}},
        {0.5, 0.0, {0, 1, 0}, {0, std::cos(q), std::sin(q)}},
        {0.5, 1.0, {0, 1, 0}, {0, std::cos(q), -std::sin(q)}},
        {0.75, 0.5, {1, 0, 0}, {std::cos(q / 2), 0, std::sin(q / 2)}},
    };
    for (const Case& c : cases) {
        const Matrix4 m = D3DChessBoard::CameraPath(0.5, 1.0, 4, c.tiltX, c.tiltY, -4.0, 2.0, 0.0,
                                                    0.0, kStartX, kStartY, false);
        const Vector3D centre = m.TransformPoint({3.0, -1.0, 0.0});
        ExpectPoint(centre, 1.0, 0.0, -30.0, 1e-12);
        const Vector3D p = m.TransformPoint({3.0 + c.point.x, -1.0 + c.point.y, 0.0});
        const Vector3D d = p.Subtract(centre);
        ExpectPoint(d, c.expected.x, c.expected.y, c.expected.z, 1e-12);
    }
}

TEST(D3DChessBoardTest, TurnMakesOneFullTurnWhateverTheDepth) {
    // With turn the roll is 2 pi sigma V: a quarter of the way (V = 0.25) a point right of
    // the centre has turned a quarter turn, clockwise for sigma +1.
    double t = 0.25;
    while (EaseInOut(t, 1.5, 0.5) < 0.25) {
        t += 1e-6; // the progress that eases to a quarter, found to 1e-6
    }
    const double v = EaseInOut(t, 1.5, 0.5);
    for (double depth : {0.0, 1.0}) {
        for (double tiltX : {0.5, 0.2}) {
            const double sigma = tiltX >= 0.5 ? 1.0 : -1.0;
            const Matrix4 m = DefaultPath(t, depth, tiltX, 0.5, true);
            const Vector3D d =
                m.TransformPoint({4.0, -1.0, 0.0}).Subtract(m.TransformPoint({3.0, -1.0, 0.0}));
            const double a = 2.0 * kPi * v * sigma;
            // The tilt about y acts after the roll and leaves y alone.
            EXPECT_NEAR(d.y, -std::sin(a), 1e-12) << depth << " " << tiltX;
            EXPECT_NEAR(d.y, -sigma, 1e-5) << depth << " " << tiltX;
        }
    }
}

TEST(D3DChessBoardTest, WithoutDepthOrTurnTheBoardOnlySlidesOnTheEasedPath) {
    for (double t : {0.1, 0.3, 0.5, 0.8}) {
        const double v = EaseInOut(t, 1.5, 0.5);
        const Matrix4 m = DefaultPath(t, 0.0, 0.9, 0.1, false);
        ExpectPoint(m.TransformPoint({2.0, 3.0, 0.0}), 2.0 - 4.0 * v, 3.0 + 2.0 * v, 0.0, 1e-12);
    }
}

using P = D3DChessBoardParam;

class D3DChessBoardRenderTest : public test::EffectRenderFixture<D3DChessBoard> {
protected:
    // Plain colours: wherever a tile is drawn, the colour says which picture it shows.
    void FillPictures() override {
        outgoing.Fill(200, 40, 10, 255);
        incoming.Fill(10, 40, 200, 255);
    }
};

TEST_F(D3DChessBoardRenderTest, WithoutDepthTheBoardSlidesFromTheStartTileToTheEndTile) {
    // Defaults (N = 3) with depth 0: the start tile (row 1, column 0) and the end tile
    // (row 1, column 1) lie side by side. At t = 0.5 (V = 0.5) the board has slid half a
    // tile to the left: the outgoing tile fills the left half, the incoming the right.
    // The bottom row lies on the edge shared with the row of tiles below, drawn later.
    host.SetFloat(P::Depth, 0.0f);
    const test::TestFrame half = Render(0.5);
    for (int y = 0; y < 47; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (x < 31) {
                ASSERT_EQ(half.Bgra(x, y), outgoing.Bgra(x, y)) << x << "," << y;
            } else if (x > 32) {
                ASSERT_EQ(half.Bgra(x, y), incoming.Bgra(x, y)) << x << "," << y;
            }
        }
    }
    // Start and end points swapped the other way round: the end tile lies to the left,
    // so the board slides right and the incoming tile comes in from the left.
    host.SetPoint(P::Start, 0.9f, 0.5f); // (row 1, column 2), an outgoing tile
    host.SetPoint(P::End, 0.5f, 0.5f);
    const test::TestFrame back = Render(0.5);
    EXPECT_EQ(back.Bgra(5, 24), incoming.Bgra(5, 24));
    EXPECT_EQ(back.Bgra(58, 24), outgoing.Bgra(58, 24));
}

// The start and end tiles a preset's points pick, and whether every point lies far enough
// inside its tile that a nudge of `margin` either way picks the same tile.
struct PresetTiles {
    D3DChessBoard::Tile start;
    D3DChessBoard::Tile end;
    bool clear;
};

PresetTiles PickPresetTiles(int preset, float margin) {
    const EffectTables& tables = kD3DChessBoardTables;
    ParamValue grid{};
    ParamValue start{};
    ParamValue end{};
    tables.GetPresetValue(preset, P::Grid, &grid);
    tables.GetPresetValue(preset, P::Start, &start);
    tables.GetPresetValue(preset, P::End, &end);
    const int32_t tiles = CountParam(grid.number, 2, 10);
    const auto pick = [tiles](ParamValue point, float dx, float dy, bool incoming) {
        return D3DChessBoard::PickTile(
            point.point.x + dx, static_cast<float>(1.0 - (point.point.y + dy)), tiles, incoming);
    };
    PresetTiles result{pick(start, 0, 0, false), pick(end, 0, 0, true), true};
    for (float dx : {-margin, margin}) {
        for (float dy : {-margin, margin}) {
            const D3DChessBoard::Tile s = pick(start, dx, dy, false);
            const D3DChessBoard::Tile e = pick(end, dx, dy, true);
            result.clear = result.clear && s.row == result.start.row &&
                           s.column == result.start.column && e.row == result.end.row &&
                           e.column == result.end.column;
        }
    }
    return result;
}

TEST_F(D3DChessBoardRenderTest, PushesAndRollsStartOneTileBeyondTheirEndTheWayTheyName) {
    // The board moves from the start tile to the end tile, so a push or roll to the right
    // starts on the end tile's right neighbour. Rows count up from the picture's bottom (a
    // frame's row 0), so a push down starts on the row below its end. Each point lies clear
    // of its tile's edges, where the rounding of a float could tip it into the next tile.
    struct Case {
        const char* name;
        int rowStep, columnStep; // start tile minus end tile
    };
    const Case cases[] = {
        {"Push Down", -1, 0}, {"Push Left", 0, -1}, {"Push Right", 0, 1}, {"Push Up", 1, 0},
        {"Roll Down", -1, 0}, {"Roll Left", 0, -1}, {"Roll Right", 0, 1}, {"Roll Up", 1, 0},
    };
    for (const Case& c : cases) {
        const PresetTiles tiles = PickPresetTiles(Preset(c.name), 0.03f);
        EXPECT_EQ(tiles.start.row - tiles.end.row, c.rowStep) << c.name;
        EXPECT_EQ(tiles.start.column - tiles.end.column, c.columnStep) << c.name;
        EXPECT_TRUE(tiles.clear) << c.name;
    }
}

TEST_F(D3DChessBoardRenderTest, DiagonalsStartBeyondTheirEndInBothDirectionsTheyName) {
    // The tile picker moves a point to a neighbour of the wanted colour, so a diagonal's
    // steps are not exact; their signs are its name.
    struct Case {
        const char* name;
        int rowSign, columnSign; // of start tile minus end tile; rows count up
    };
    const Case cases[] = {
        {"Diagonal Down Left", -1, -1},
        {"Diagonal Down Right", -1, 1},
        {"Diagonal Up Left", 1, -1},
        {"Diagonal Up Right", 1, 1},
    };
    for (const Case& c : cases) {
        const PresetTiles tiles = PickPresetTiles(Preset(c.name), 0.0f);
        EXPECT_GT((tiles.start.row - tiles.end.row) * c.rowSign, 0) << c.name;
        EXPECT_GT((tiles.start.column - tiles.end.column) * c.columnSign, 0) << c.name;
    }
}

TEST_F(D3DChessBoardRenderTest, EveryPresetKeepsTheBoardOnTheScreen) {
    // The renderer skips tiles turned away from the eye, so a preset that tilts the board
    // edge-on or beyond leaves the screen empty. Over a transparent background every frame
    // must show the board on at least a fifth of the screen.
    for (int p = 0; effect.GetPresetName(p) != nullptr; ++p) {
        ASSERT_TRUE(test::ApplyPreset(host, &effect, p));
        host.SetChoice(P::Background, 2);
        for (int i = 1; i < 40; ++i) {
            const test::TestFrame frame = Render(i / 40.0);
            const int empty = test::CountPixels(frame, {0, 0, 64, 48}, 0u);
            EXPECT_LT(empty, 64 * 48 * 4 / 5) << effect.GetPresetName(p) << " at " << i / 40.0;
        }
    }
}

TEST_F(D3DChessBoardRenderTest, MidFlightTheWholeBoardShowsOverTheBackground) {
    // With the defaults at t = 0.5 the board has receded 13.5 units: all nine tiles are
    // on the screen, the transparent background round them.
    const test::TestFrame half = Render(0.5);
    int outgoingPixels = 0;
    int incomingPixels = 0;
    int transparent = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint8_t* p = half.At(x, y);
            outgoingPixels += p[0] > 150 && p[2] < 60;
            incomingPixels += p[2] > 150 && p[0] < 60;
            transparent += half.Bgra(x, y) == 0;
        }
    }
    // Five incoming tiles to four outgoing ones, all the same size on a tilted board.
    EXPECT_GT(incomingPixels, outgoingPixels);
    EXPECT_GT(outgoingPixels, 100);
    EXPECT_GT(transparent, 64 * 48 / 4);
    EXPECT_EQ(half.Bgra(0, 0), 0u);
    EXPECT_EQ(effect.renderer.flags, 0); // never two-sided
}

TEST_F(D3DChessBoardRenderTest, ReadsEachParameterOnceByItsType) {
    const test::ParamReads expected = {
        {0, ParamType::Float}, {3, ParamType::Point}, {4, ParamType::Point}, {6, ParamType::Choice},
        {2, ParamType::Point}, {1, ParamType::Float}, {5, ParamType::Bool}};
    ExpectReads(0.4, expected);
}

} // namespace
} // namespace veltrane
