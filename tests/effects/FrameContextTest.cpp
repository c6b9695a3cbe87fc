// The common frame steps every class gets from its description: the edges of the
// transition, reverse, the background choice, the shading parameter's light, the flags
// word, and the clean-up on every way out of a frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <optional>

#include "effects/ParamNames.h"
#include "effects/TransitionEffect.h"
#include "imaging/ImageBuffer.h"
#include "render3d/LinearLight.h"
#include "render3d/PREffect.h"
#include "render3d/QuadMeshCreator.h"
#include "support/TestFrame.h"
#include "support/TestHost.h"

namespace veltrane {
namespace {

// These indexes match the order of the descriptors in kParams.
struct ProbeParam {
    enum : int { Reverse, Background, Shading, Count };
};

// One toggle, one choice and one float: the three parameters the frame context reads for reverse,
// background and shading.
constexpr auto kParams = std::to_array<ParamDescriptor>({
    BoolParam(kReverseName, false, {0, 0, 10, 10}),
    ChoiceParam(kBackgroundName, 0, kBackgroundLabels, {0, 20, 10, 10}),
    FloatParam(kShadingName, 0.0f, 0.0f, 100.0f, Slider::Continuous, {0, 40, 10, 10}),
});
// A single preset holding the descriptors' defaults, enough for the class to have tables.
constexpr auto kPresets =
    MakePresetTable(kParams, std::to_array<NamedPreset<3>>({{"Only", DefaultPreset(kParams)}}));
constexpr EffectTables kTables{kParams, kPresets.names, kPresets.values, DefaultWrite::TypeBytes};
// Neither the descriptor order nor the order in which the context uses the values.
constexpr auto kReadOrder =
    MakeReadOrder<3>({ProbeParam::Shading, ProbeParam::Reverse, ProbeParam::Background});

// The two probes differ only in their edge rule, in what an unlisted background choice draws, and
// in whether the renderer's flags are assigned. Everything else is shared.
constexpr EffectDescription Describe(ProgressEdge edge, UnlistedBackground unlisted,
                                     RendererFlags flags) {
    return EffectDescription{
        .className = "Probe",
        .displayName = "3D Probe",
        .flags = kLayeredFlags,
        .tables = kTables,
        .readOrder = kReadOrder,
        .ambient = {.shadingParam = ProbeParam::Shading},
        .eyeDistance = 6.0,
        .rendererFlags = flags,
        .edge = edge,
        .reverseParam = ProbeParam::Reverse,
        .backgroundParam = ProbeParam::Background,
        .unlistedBackground = unlisted,
    };
}

// At progress 0, at 1 and outside them, this probe copies a host frame without drawing. An
// unlisted background leaves the destination's fill, and the flags become TwoSided.
constexpr EffectDescription kCopiesAtZero =
    Describe(ProgressEdge::CopiesAtZero, UnlistedBackground::DrawsNothing, RendererFlags::TwoSided);
// This probe draws progress 0 and treats only values outside the range as edges. An unlisted
// background clears to transparent, and the flags it finds are kept.
constexpr EffectDescription kDrawsAtZero =
    Describe(ProgressEdge::DrawsAtZero, UnlistedBackground::Transparent, RendererFlags::LeftAlone);

// A post-effect that reports its deletion.
class CountedPost : public PREffect {
public:
    // The counter lets a test see that a post-effect added before a throw is destroyed exactly
    // once.
    explicit CountedPost(int* deleted) : deleted_(deleted) {}
    ~CountedPost() override { ++*deleted_; }
    void Apply(ImageBuffer*) override {}

private:
    int* deleted_;
};

// Records what the frame context handed it, then draws its background, or throws.
class ProbeEffect : public TransitionEffect {
public:
    explicit ProbeEffect(const EffectDescription& description) : TransitionEffect(description) {}

    // What the context handed over is recorded before the edge check, so edge frames report it
    // too. At an edge it returns at once, and the shown picture is the context's copy.
    bool DrawFrame(FrameContext& frame) override {
        t = frame.t;
        ambient = frame.light.ambient;
        lightsDuringFrame = static_cast<int>(frame.renderer.lights.size());
        allocatorBound = frame.renderer.allocator == frame.allocator;
        if (frame.AtProgressEdge()) {
            edge = true;
            return true;
        }
        edge = false;
        // Draws whatever the background choice names; the tests read that choice from pixel (0,
        // 0).
        frame.DrawBackground();
        if (gridSpec) {
            corners = frame.Corners();
            grid = frame.ScreenGrid(*gridSpec);
        }
        // Adds a counted post-effect and then throws, to drive the clean-up path with a
        // post-effect in place.
        if (throwAfterPost) {
            frame.AddPostEffect(std::make_unique<CountedPost>(&postsDeleted));
            throw std::bad_alloc();
        }
        return true;
    }

    // These start at values no frame gives, so a field left unset fails its check.
    double t = -1.0;
    double ambient = -1.0;
    int lightsDuringFrame = 0;
    bool allocatorBound = false;
    bool edge = false;
    bool throwAfterPost = false;
    int postsDeleted = 0;
    std::optional<GridSpec> gridSpec; // a grid to build over the screen, when set
    std::array<Vector3D, 4> corners{};
    QuadMesh grid;
};

class FrameContextTest : public ::testing::Test {
protected:
    // Opaque dark and light frames whose single colours tell, at any pixel, which host frame was
    // shown.
    void SetUp() override {
        outgoing.Fill(10, 10, 10, 255);
        incoming.Fill(200, 200, 200, 255);
    }

    bool Render(ProbeEffect& effect, double progress) {
        // Filling all four channels with 77 makes an untouched pixel read 0x4D4D4D4D, distinct
        // from both frames and from transparent.
        destination.Fill(77, 77, 77, 77);
        const RenderInfo info{0, 0, progress};
        return effect.Render(&host, outgoing.desc(), incoming.desc(), destination.desc(), &info);
    }

    // Reads pixel (0, 0) as one word, alpha in the top byte.
    uint32_t Shown() const { return destination.Bgra(0, 0); }

    test::TestHost host;
    test::TestFrame outgoing{8, 6};
    test::TestFrame incoming{8, 6};
    test::TestFrame destination{8, 6};
};

// Alpha 255 with channels 10 is 0xFF0A0A0A, and 200 is 0xC8. The untouched destination is 77, or
// 0x4D, in all four channels.
constexpr uint32_t kOutgoing = 0xFF0A0A0A;
constexpr uint32_t kIncoming = 0xFFC8C8C8;
constexpr uint32_t kUntouched = 0x4D4D4D4D;
constexpr uint32_t kTransparent = 0x00000000;

// With reverse on, t is 1 - progress, so progress 0 gives t = 1. The edge still shows the outgoing
// frame: the host frames are not swapped at the ends.
TEST_F(FrameContextTest, EdgesFollowTheClassRuleAndReverseKeepsTheHostFramesAtTheEnds) {
    struct Case {
        const EffectDescription* description;
        bool reverse;
        double progress;
        bool edge;
        uint32_t shown;
    };
    const Case cases[] = {
        {&kCopiesAtZero, false, -0.5, true, kOutgoing},
        {&kCopiesAtZero, false, 0.0, true, kOutgoing},
        {&kCopiesAtZero, false, 1.0, true, kIncoming},
        {&kCopiesAtZero, false, 0.5, false, kOutgoing}, // background choice 0
        {&kDrawsAtZero, false, 0.0, false, kOutgoing},
        {&kDrawsAtZero, false, -0.01, true, kOutgoing},
        {&kDrawsAtZero, false, 2.0, true, kIncoming},
        // With reverse on, t runs from 1 to 0 and the swapped views meet the host's
        // frames again at the two ends.
        {&kCopiesAtZero, true, 0.0, true, kOutgoing},
        {&kCopiesAtZero, true, 1.0, true, kIncoming},
        {&kDrawsAtZero, true, 1.0, false, kOutgoing},
    };
    for (const Case& c : cases) {
        // A new effect per case; the host keeps the values set below for its reads.
        ProbeEffect effect(*c.description);
        host.SetBool(ProbeParam::Reverse, c.reverse);
        host.SetChoice(ProbeParam::Background, 0);
        host.SetFloat(ProbeParam::Shading, 0.0f);
        ASSERT_TRUE(Render(effect, c.progress));
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << " reverse " << c.reverse);
        EXPECT_DOUBLE_EQ(effect.t, c.reverse ? 1.0 - c.progress : c.progress);
        EXPECT_EQ(effect.edge, c.edge);
        EXPECT_EQ(Shown(), c.shown);
    }
}

// Choices 0 and 1 name the outgoing and incoming frames whether or not reverse is on. Choice 2 is
// transparent. For 3 and -1, the CopiesAtZero probe leaves the fill and the DrawsAtZero probe
// clears to transparent.
TEST_F(FrameContextTest, BackgroundChoiceNamesTheHostFramesWhateverTheReverse) {
    struct Case {
        const EffectDescription* description;
        int32_t choice;
        bool reverse;
        uint32_t shown;
    };
    const Case cases[] = {
        {&kCopiesAtZero, 0, false, kOutgoing},    {&kCopiesAtZero, 0, true, kOutgoing},
        {&kCopiesAtZero, 1, false, kIncoming},    {&kCopiesAtZero, 1, true, kIncoming},
        {&kCopiesAtZero, 2, false, kTransparent}, {&kCopiesAtZero, 3, false, kUntouched},
        {&kCopiesAtZero, -1, true, kUntouched},   {&kDrawsAtZero, 3, false, kTransparent},
        {&kDrawsAtZero, -1, false, kTransparent},
    };
    for (const Case& c : cases) {
        ProbeEffect effect(*c.description);
        host.SetBool(ProbeParam::Reverse, c.reverse);
        host.SetChoice(ProbeParam::Background, c.choice);
        host.SetFloat(ProbeParam::Shading, 0.0f);
        ASSERT_TRUE(Render(effect, 0.5));
        EXPECT_EQ(Shown(), c.shown) << "choice " << c.choice << " reverse " << c.reverse;
    }
}

// A raw value inside 0 to 1 gives an ambient of 1 - raw, so 0.25 gives 0.75. Values above 1, below
// 0 and NaN all give 0.
TEST_F(FrameContextTest, ShadingSetsTheAmbientOnlyInsideTheUnitRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::array<std::pair<float, double>, 6> cases = {
        {{0.0f, 1.0}, {1.0f, 0.0}, {0.25f, 0.75}, {1.5f, 0.0}, {-0.5f, 0.0}, {nan, 0.0}}};
    for (const auto& [raw, ambient] : cases) {
        ProbeEffect effect(kCopiesAtZero);
        host.SetBool(ProbeParam::Reverse, false);
        host.SetChoice(ProbeParam::Background, 0);
        host.SetFloat(ProbeParam::Shading, raw);
        ASSERT_TRUE(Render(effect, 0.5));
        EXPECT_DOUBLE_EQ(effect.ambient, ambient) << "shading raw " << raw;
    }
}

TEST_F(FrameContextTest, FlagsAreAssignedOrLeftAsTheClassSays) {
    ProbeEffect assigned(kCopiesAtZero);
    ProbeEffect leftAlone(kDrawsAtZero);
    // Both start from 0x3, so an assignment shows as a change and a class that leaves the flags
    // alone keeps 0x3.
    assigned.renderer.flags = 0x3;
    leftAlone.renderer.flags = 0x3;
    ASSERT_TRUE(Render(assigned, 0.5));
    ASSERT_TRUE(Render(leftAlone, 0.5));
    EXPECT_EQ(assigned.renderer.flags, TwoSided);
    EXPECT_EQ(leftAlone.renderer.flags, 0x3);
}

// On both ways out of a frame, one light and the bound allocator are seen during it. Afterwards
// the renderer has no lights or post-effects and no allocator, and no host block is live. A throw
// makes Render answer false instead of escaping.
TEST_F(FrameContextTest, EveryWayOutEmptiesTheRendererAndUnbindsTheAllocator) {
    for (bool throws : {false, true}) {
        ProbeEffect effect(kCopiesAtZero);
        effect.throwAfterPost = throws;
        host.SetChoice(ProbeParam::Background, 0);
        EXPECT_EQ(Render(effect, 0.5), !throws);
        EXPECT_EQ(effect.lightsDuringFrame, 1);
        EXPECT_TRUE(effect.allocatorBound);
        EXPECT_TRUE(effect.renderer.lights.empty());
        EXPECT_TRUE(effect.renderer.postEffects.empty());
        EXPECT_EQ(effect.renderer.allocator, nullptr);
        EXPECT_EQ(effect.postsDeleted, throws ? 1 : 0);
        EXPECT_EQ(host.memory().LiveBlocks(), 0);
    }
}

TEST_F(FrameContextTest, ScreenGridLiesOnTheScreenWithTheDestinationsTextureSize) {
    // The caller's texture size and corners are replaced by the 8 x 6 destination's and
    // the screen rectangle: with the 1 x 1 pictures named here the grid would be empty.
    ProbeEffect effect(kCopiesAtZero);
    // Only its address is used: every face must point at it.
    const ImageBuffer picture;
    effect.gridSpec = GridSpec{.texWidth = 1,
                               .texHeight = 1,
                               .cols = 3,
                               .rows = 2,
                               .front = &picture,
                               .backMirror = MirrorTopBottom,
                               .order = GridOrder::Serpentine};
    ASSERT_TRUE(Render(effect, 0.5));
    const std::array<Vector3D, 4>& screen = effect.corners;
    // A positive x shows the corners were filled in, not left as the zeroed array.
    ASSERT_GT(screen[1].x, 0.0);
    GridSpec byHand = *effect.gridSpec;
    byHand.texWidth = 8;
    byHand.texHeight = 6;
    byHand.corners = screen;
    // The expected grid is built separately from the 8 x 6 size and the screen corners, then
    // compared face by face.
    const QuadMesh expected = QuadMeshCreator().CreateGrid(byHand);
    // Three columns by two rows give six faces.
    ASSERT_EQ(effect.grid.faces.size(), 6u);
    ASSERT_EQ(expected.faces.size(), 6u);
    for (std::size_t f = 0; f < 6; ++f) {
        const QuadFace& got = effect.grid.faces[f];
        const QuadFace& want = expected.faces[f];
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(got.corners[k].x, want.corners[k].x) << f << " corner " << k;
            EXPECT_EQ(got.corners[k].y, want.corners[k].y) << f << " corner " << k;
            EXPECT_EQ(got.corners[k].z, want.corners[k].z) << f << " corner " << k;
        }
        EXPECT_EQ(got.frontRect.left, want.frontRect.left) << f;
        EXPECT_EQ(got.frontRect.right, want.frontRect.right) << f;
        EXPECT_EQ(got.frontRect.top, want.frontRect.top) << f;
        EXPECT_EQ(got.frontRect.bottom, want.frontRect.bottom) << f;
        EXPECT_EQ(got.backRect.left, want.backRect.left) << f;
        EXPECT_EQ(got.backRect.right, want.backRect.right) << f;
        EXPECT_EQ(got.backRect.top, want.backRect.top) << f;
        EXPECT_EQ(got.backRect.bottom, want.backRect.bottom) << f;
        EXPECT_EQ(got.frontImage, &picture) << f;
        EXPECT_EQ(got.backMirror, MirrorTopBottom) << f;
    }
    // The grid's outer corners are the screen's: the first face starts at its top-left
    // and, the rows running in serpentine order, the last face ends at its bottom-left.
    EXPECT_EQ(effect.grid.faces[0].corners[0].x, screen[0].x);
    EXPECT_EQ(effect.grid.faces[0].corners[0].y, screen[0].y);
    EXPECT_EQ(effect.grid.faces[5].corners[3].x, screen[3].x);
    EXPECT_EQ(effect.grid.faces[5].corners[3].y, screen[3].y);
    // Face 2 ends the first row and face 5 the last, so the texture rectangles reach 1.0 at the
    // right and bottom.
    EXPECT_EQ(effect.grid.faces[2].frontRect.right, 1.0);
    EXPECT_EQ(effect.grid.faces[5].frontRect.bottom, 1.0);
}

// The reads follow kReadOrder, with each value read by its own type, on every progress including
// the edges. Mismatches are checked once, after all four frames.
TEST_F(FrameContextTest, ReadsEveryParameterOnceInTheDescriptionsOrderByItsType) {
    const std::vector<std::pair<int, ParamType>> expected = {
        {ProbeParam::Shading, ParamType::Float},
        {ProbeParam::Reverse, ParamType::Bool},
        {ProbeParam::Background, ParamType::Choice}};
    // At the edges too: the reads come before the frame decides anything.
    for (double progress : {-0.5, 0.0, 0.5, 1.0}) {
        ProbeEffect effect(kCopiesAtZero);
        host.ClearReads();
        ASSERT_TRUE(Render(effect, progress));
        EXPECT_EQ(host.reads(), expected) << progress;
    }
    EXPECT_EQ(host.typeMismatches(), 0);
}

} // namespace
} // namespace veltrane
