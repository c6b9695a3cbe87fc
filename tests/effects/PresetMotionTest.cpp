// Presets move as their names say, checked on rendered frames of every class: no two
// presets of a class draw the same pictures, presets named as mirror images draw mirror
// images, presets named for a sweep start it at the edge they name, and cards fly to or
// from the corner or edge they name.
//
// Every picture is judged as a user sees it: frames are stored bottom-up, the row lowest in
// memory being the picture's bottom, as the frames the given presets were named on. The
// given rows among the cases fix that orientation: were they to fail, the test would be
// upside down.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "effects/EffectRegistry.h"
#include "support/EffectParams.h"
#include "support/FrameCompare.h"
#include "support/TestFrame.h"
#include "support/TestHost.h"

namespace veltrane {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr test::Region kWholeFrame{0, 0, kWidth, kHeight};

// A bottom-up frame; TestFrame::At counts its rows from the top of the picture.
test::TestFrame Picture() {
    return test::TestFrame(kWidth, kHeight, 0, /*bottomUp=*/true);
}

// The frames of `preset` at `times`, from `from` to `to`.
std::vector<test::TestFrame> RenderPreset(IVideoEffect* effect, int preset,
                                          const std::vector<double>& times,
                                          const test::TestFrame& from, const test::TestFrame& to) {
    test::TestHost host;
    test::SetDefaults(host, effect);
    EXPECT_TRUE(test::ApplyPreset(host, effect, preset));
    std::vector<test::TestFrame> frames;
    for (double t : times) {
        frames.push_back(Picture());
        const RenderInfo info{0, 0, t};
        EXPECT_TRUE(effect->Render(&host, from.desc(), to.desc(), frames.back().desc(), &info));
    }
    return frames;
}

// The mean difference of two presets' frames, in levels per byte, over all their frames.
double FramesDifference(const std::vector<test::TestFrame>& a,
                        const std::vector<test::TestFrame>& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += test::MeanDifference(a[i], b[i], kWholeFrame);
    }
    return sum / double(a.size());
}

struct EffectRef {
    explicit EffectRef(int index) : effect(CreateRegisteredEffect(index)) {}
    ~EffectRef() {
        if (effect != nullptr) {
            effect->Release();
        }
    }
    EffectRef(const EffectRef&) = delete;
    EffectRef& operator=(const EffectRef&) = delete;
    IVideoEffect* effect;
};

// The least mean difference, in levels, between the frames of two presets of a class: a
// preset a viewer cannot tell from another is no preset of its own. Distinct presets stay
// above 3.5 here; two flights out of one corner that differ by a twentieth of the target
// point's height come to 0.6.
constexpr double kDistinctPresets = 2.0;

TEST(PresetMotionTest, NoTwoPresetsOfAClassDrawTheSameFrames) {
    // Sharp pictures: any difference in the geometry shows in the bytes. Two presets that
    // end on the same tiles, slats or angles by different values draw (nearly) equal frames.
    test::TestFrame from = Picture();
    test::TestFrame to = Picture();
    from.FillPattern(1);
    to.FillPattern(2);
    const std::vector<double> times = {0.1, 0.3, 0.5, 0.7, 0.9};
    for (std::size_t index = 0; index < EffectRegistry().size(); ++index) {
        const EffectRef ref(static_cast<int>(index));
        ASSERT_NE(ref.effect, nullptr) << index;
        std::vector<std::vector<test::TestFrame>> frames;
        for (int p = 0; ref.effect->GetPresetName(p) != nullptr; ++p) {
            frames.push_back(RenderPreset(ref.effect, p, times, from, to));
        }
        for (std::size_t p = 0; p < frames.size(); ++p) {
            for (std::size_t q = p + 1; q < frames.size(); ++q) {
                const std::string first = ref.effect->GetPresetName(static_cast<int>(p));
                const std::string second = ref.effect->GetPresetName(static_cast<int>(q));
                // 3D Comb offers "Pastels Right" twice, one row under one name.
                if (first != second) {
                    const double difference = FramesDifference(frames[p], frames[q]);
                    EXPECT_GE(difference, kDistinctPresets)
                        << ref.effect->GetName() << ": \"" << first << "\" and \"" << second
                        << "\"";
                }
            }
        }
    }
}

// Two presets whose geometry is one motion and its mirror image.
struct MirrorPair {
    int effect;
    const char* first;
    const char* second;
    bool topBottom; // mirrored top to bottom, else left to right
};

const MirrorPair kMirrorPairs[] = {
    {1, "Push Left", "Push Right", false},
    {1, "Roll Left", "Roll Right", false},
    {1, "Push Up", "Push Down", true},
    {3, "Flip Over", "Flip Under", true},
    {3, "Revolve In Left", "Revolve In Right", false},
    {3, "Revolve In Top", "Revolve In Bottom", true},
    {7, "Rotate Left", "Rotate Right", false},
    {8, "Page Away Left", "Page Away Right", false},
    {8, "Page Away Top", "Page Away Bottom", true},
    {9, "Box Stack Left", "Box Stack Right", false},
    {9, "Cube Left", "Cube Right", false},
    {9, "Cube Up", "Cube Down", true},
    {9, "Metal Cube Left", "Metal Cube Right", false},
    {9, "Metal Cube Up", "Metal Cube Down", true},
};

TEST(PresetMotionTest, MirrorNamedPresetsDrawMirrorImagesOfMirroredPictures) {
    // Smooth pictures, so that the few sampling positions a mirrored warp does not hit to
    // the last bit change a pixel by a level or two; a motion in another direction moves
    // whole regions and differs by far more: tens of levels on average. Edge pixels of
    // tilted tiles and pixel-aligned strips differ more, a few percent of the frame. Not
    // every pair named left and right is an exact mirror: 3D Checker Board's diagonals pick
    // their tiles by a rule that is not symmetric about the board's centre, 3D Fly Away's
    // card turns the same way in both, and the glow of 3D Page Turn's foil pages is not
    // symmetric to the pixel.
    test::TestFrame from = Picture();
    test::TestFrame to = Picture();
    test::FillRamps(from, 1);
    test::FillRamps(to, 9);
    const std::vector<double> times = {0.2, 0.4, 0.6, 0.8};
    for (const MirrorPair& pair : kMirrorPairs) {
        const EffectRef ref(pair.effect);
        ASSERT_NE(ref.effect, nullptr) << pair.effect;
        const int first = test::PresetIndex(ref.effect, pair.first);
        const int second = test::PresetIndex(ref.effect, pair.second);
        ASSERT_GE(first, 0) << pair.first;
        ASSERT_GE(second, 0) << pair.second;
        const auto frames = RenderPreset(ref.effect, first, times, from, to);
        const auto mirrored =
            RenderPreset(ref.effect, second, times, test::Mirrored(from, pair.topBottom),
                         test::Mirrored(to, pair.topBottom));
        for (std::size_t i = 0; i < times.size(); ++i) {
            const test::TestFrame back = test::Mirrored(mirrored[i], pair.topBottom);
            EXPECT_LT(test::MeanDifference(frames[i], back, kWholeFrame), 2.5)
                << ref.effect->GetName() << ": \"" << pair.first << "\" at " << times[i];
            EXPECT_GT(test::CountClosePixels(frames[i], back, kWholeFrame, 24),
                      kWidth * kHeight * 93 / 100)
                << ref.effect->GetName() << ": \"" << pair.first << "\" at " << times[i];
        }
    }
}

// A preset named for a sweep across the frame, and the edge where the sweep starts.
enum class Edge { Top, Bottom, Left, Right };
struct Sweep {
    int effect;
    const char* name;
    Edge start;
    double t = 0.2; // early in the sweep: the far edge still shows the outgoing picture
};

// The given "Bottom To Top" rows of 3D Louvers and 3D Twist and "Foil Page From Above" of
// 3D Page Turn are among them.
const Sweep kSweeps[] = {
    {6, "Bottom To Top", Edge::Bottom},
    {6, "Top To Bottom", Edge::Top},
    {6, "Left To Right", Edge::Left},
    {6, "Right To Left", Edge::Right},
    {6, "Ripple Down", Edge::Top},
    {6, "Ripple Up", Edge::Bottom},
    {6, "Ripple Left", Edge::Right},
    {6, "Ripple Right", Edge::Left},
    {12, "Bottom To Top", Edge::Bottom},
    {12, "Top To Bottom", Edge::Top},
    {12, "Left To Right", Edge::Left},
    {12, "Right To Left", Edge::Right},
    {5, "Ripple Down", Edge::Top},
    {8, "Foil Page From Above", Edge::Top, 0.55},
    {8, "Foil Page From Below", Edge::Bottom, 0.55},
    {8, "Foil Page From Left", Edge::Left, 0.55},
    {8, "Foil Page From Right", Edge::Right, 0.55},
    {11, "Take Down", Edge::Top, 0.65},
    {2, "Paint Roller Left Right", Edge::Left},
    {2, "Paint Roller Up Down", Edge::Top},
};

// The third of the frame along `edge`.
test::Region EdgeBand(Edge edge) {
    switch (edge) {
    case Edge::Top:
        return {0, 0, kWidth, kHeight / 3};
    case Edge::Bottom:
        return {0, kHeight - kHeight / 3, kWidth, kHeight};
    case Edge::Left:
        return {0, 0, kWidth / 3, kHeight};
    case Edge::Right:
        return {kWidth - kWidth / 3, 0, kWidth, kHeight};
    }
    return kWholeFrame;
}

Edge Opposite(Edge edge) {
    switch (edge) {
    case Edge::Top:
        return Edge::Bottom;
    case Edge::Bottom:
        return Edge::Top;
    case Edge::Left:
        return Edge::Right;
    case Edge::Right:
        return Edge::Left;
    }
    return edge;
}

TEST(PresetMotionTest, SweepsLeaveTheOutgoingPictureFirstAtTheEdgeTheyName) {
    // Early in the transition the band at the starting edge has moved away from the
    // outgoing picture, while the band at the far edge still shows it nearly unchanged.
    test::TestFrame from = Picture();
    test::TestFrame to = Picture();
    test::FillRamps(from, 1);
    test::FillRamps(to, 9);
    for (const Sweep& sweep : kSweeps) {
        const EffectRef ref(sweep.effect);
        ASSERT_NE(ref.effect, nullptr) << sweep.effect;
        const int preset = test::PresetIndex(ref.effect, sweep.name);
        ASSERT_GE(preset, 0) << sweep.name;
        const auto frames = RenderPreset(ref.effect, preset, {sweep.t, sweep.t + 0.1}, from, to);
        for (const test::TestFrame& frame : frames) {
            const double near = test::MeanDifference(frame, from, EdgeBand(sweep.start));
            const double far = test::MeanDifference(frame, from, EdgeBand(Opposite(sweep.start)));
            EXPECT_GT(near, 2.0 * far + 5.0)
                << ref.effect->GetName() << ": \"" << sweep.name << "\" " << near << " " << far;
        }
    }
}

// Where a card is, seen from the frame's centre: -1 left or top, +1 right or bottom, 0 for
// either way.
struct Place {
    int x, y;
};

// A preset whose card flies to or from a corner or an edge, the time at which the card is
// well on its way, and whether the card shows the incoming picture.
struct Flight {
    int effect;
    const char* name;
    double t;
    bool incomingCard;
    Place place;
};

// 3D Fly Away's given "Bottom Left In" and 3D Flip's given "Alien Abduction" are among them.
const Flight kFlights[] = {
    {4, "Bottom Left In", 0.7, true, {-1, 1}},   {4, "Bottom Right In", 0.7, true, {1, 1}},
    {4, "Top Left In", 0.7, true, {-1, -1}},     {4, "Top Right In", 0.7, true, {1, -1}},
    {4, "Bottom Left Out", 0.3, false, {-1, 1}}, {4, "Bottom Right Out", 0.3, false, {1, 1}},
    {4, "Top Left Out", 0.3, false, {-1, -1}},   {4, "Top Right Out", 0.3, false, {1, -1}},
    {3, "Alien Abduction", 0.3, false, {0, -1}}, {3, "Revolve In Top", 0.7, true, {0, -1}},
    {3, "Revolve In Bottom", 0.7, true, {0, 1}},
};

// The centre of the pixels that show one of two flat colours, as a fraction of the frame's
// half-size from its centre; 0 when no pixel does.
struct Centre {
    double x = 0.0, y = 0.0;
    int pixels = 0;
};
Centre CentreOfColour(const test::TestFrame& frame, bool blue) {
    Centre centre;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = frame.At(x, y);
            const int lead = blue ? p[0] - p[2] : p[2] - p[0];
            if (lead > 40) {
                centre.x += (x + 0.5) / (kWidth / 2.0) - 1.0;
                centre.y += (y + 0.5) / (kHeight / 2.0) - 1.0;
                ++centre.pixels;
            }
        }
    }
    if (centre.pixels > 0) {
        centre.x /= centre.pixels;
        centre.y /= centre.pixels;
    }
    return centre;
}

TEST(PresetMotionTest, CardsFlyToOrFromThePlaceTheyName) {
    // A red outgoing and a blue incoming picture: the card is wherever its colour leads.
    test::TestFrame from = Picture();
    test::TestFrame to = Picture();
    from.Fill(0, 0, 255, 255);
    to.Fill(255, 0, 0, 255);
    for (const Flight& flight : kFlights) {
        const EffectRef ref(flight.effect);
        ASSERT_NE(ref.effect, nullptr) << flight.effect;
        const int preset = test::PresetIndex(ref.effect, flight.name);
        ASSERT_GE(preset, 0) << flight.name;
        const auto frames = RenderPreset(ref.effect, preset, {flight.t}, from, to);
        const Centre centre = CentreOfColour(frames[0], flight.incomingCard);
        EXPECT_GT(centre.pixels, 8) << flight.name;
        const std::string where = std::string(ref.effect->GetName()) + ": \"" + flight.name +
                                  "\" at " + std::to_string(centre.x) + ", " +
                                  std::to_string(centre.y);
        if (flight.place.x != 0) {
            EXPECT_GT(centre.x * flight.place.x, 0.1) << where;
        }
        EXPECT_GT(centre.y * flight.place.y, 0.1) << where;
    }
}

// A preset named for a turn in the screen plane, and a stretch of the transition over which
// the picture turns without leaving the screen.
struct Turn {
    int effect;
    const char* name;
    double from, to;
    bool clockwise;
};

const Turn kTurns[] = {
    {12, "Rotate Left", 0.05, 0.35, false},
    {12, "Rotate Right", 0.05, 0.35, true},
    {7, "Rotate Left", 0.3, 0.425, false},
    {7, "Rotate Right", 0.3, 0.425, true},
};

// The angle, in degrees anticlockwise as the viewer sees it, of the red corner of the card
// about the card's centre; NaN when the corner does not show.
double CornerAngle(const test::TestFrame& frame) {
    double red[2] = {0, 0};
    double card[2] = {0, 0};
    int reds = 0;
    int cards = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = frame.At(x, y);
            if (p[2] > 120 && p[0] < 80) {
                red[0] += x;
                red[1] += y;
                ++reds;
            }
            if (p[2] > 120 || p[0] > 120) {
                card[0] += x;
                card[1] += y;
                ++cards;
            }
        }
    }
    if (reds < 10 || cards < 10) {
        return std::nan("");
    }
    const double dx = red[0] / reds - card[0] / cards;
    const double up = card[1] / cards - red[1] / reds; // rows count down the picture
    return std::atan2(up, dx) * 180.0 / std::numbers::pi;
}

TEST(PresetMotionTest, TurnsInTheScreenPlaneGoTheWayTheyName) {
    // A blue outgoing picture with a red top-right corner, over black: the corner's angle
    // about the card, summed step by step, says which way the card turns.
    test::TestFrame from = Picture();
    test::TestFrame to = Picture();
    from.Fill(255, 0, 0, 255);
    for (int y = 0; y < kHeight / 3; ++y) {
        for (int x = kWidth * 2 / 3; x < kWidth; ++x) {
            std::copy_n(std::array<uint8_t, 4>{0, 0, 255, 255}.data(), 4, from.At(x, y));
        }
    }
    to.Fill(0, 0, 0, 255);
    for (const Turn& turn : kTurns) {
        const EffectRef ref(turn.effect);
        ASSERT_NE(ref.effect, nullptr) << turn.effect;
        const int preset = test::PresetIndex(ref.effect, turn.name);
        ASSERT_GE(preset, 0) << turn.name;
        std::vector<double> times;
        for (double t = turn.from; t <= turn.to + 1e-9; t += 0.025) {
            times.push_back(t);
        }
        const auto frames = RenderPreset(ref.effect, preset, times, from, to);
        double turned = 0.0;
        for (std::size_t i = 1; i < frames.size(); ++i) {
            const double step = CornerAngle(frames[i]) - CornerAngle(frames[i - 1]);
            ASSERT_FALSE(std::isnan(step)) << turn.name << " at " << times[i];
            turned += std::remainder(step, 360.0);
        }
        EXPECT_GT(turn.clockwise ? -turned : turned, 20.0)
            << ref.effect->GetName() << ": \"" << turn.name << "\" turned " << turned;
    }
}

} // namespace
} // namespace veltrane
