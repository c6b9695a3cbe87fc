#include "render3d/QuadRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "imaging/MemoryAllocator.h"
#include "imaging/kernels/WarpPerspective.h"
#include "render3d/LinearLight.h"
#include "render3d/PRLumbrexEffect.h"
#include "render3d/PixelImage.h"
#include "render3d/QuadMesh.h"
#include "render3d/RenderTarget.h"
#include "support/TestHost.h"

namespace veltrane {
namespace {

using test::Bgra;
using test::PixelImage;

constexpr int32_t kWarpMode = ipp::WarpLinear | ipp::WarpSmoothEdge;
constexpr TextureRect kWhole{0, 0, 1, 1};

// A face over the screen rectangle at depth z, front picture upright.
QuadFace ScreenFace(const ImageBuffer* front, double z = 0.0, const ImageBuffer* back = nullptr,
                    BackMirror mirror = MirrorLeftRight) {
    return QuadFace({-1, 1, z}, {1, 1, z}, {1, -1, z}, {-1, -1, z}, front, back, mirror, kWhole,
                    kWhole);
}

// The same rectangle with its corners swapped left-right: the viewer sees its back.
QuadFace TurnedAwayFace(const ImageBuffer* front, const ImageBuffer* back, BackMirror mirror) {
    return QuadFace({1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, front, back, mirror, kWhole,
                    kWhole);
}

Matrix4 Identity() {
    Matrix4 m;
    m.SetIdentity();
    return m;
}

bool SameMatrix(const Matrix4& a, const Matrix4& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (a.m[r][c] != b.m[r][c])
                return false;
    return true;
}

// A post-effect that logs its calls and deletions into shared counters.
struct EffectLog {
    std::vector<int> applied;
    int deleted = 0;
};

class LoggingEffect : public PREffect {
public:
    LoggingEffect(EffectLog* log, int id) : log_(log), id_(id) {}
    ~LoggingEffect() override { ++log_->deleted; }
    void Apply(ImageBuffer*) override { log_->applied.push_back(id_); }

private:
    EffectLog* log_;
    int id_;
};

// ------------------------------------------------------------------------ set-up and state

TEST(QuadRenderer, StartsEmptyWithIdentityMatrices) {
    QuadRenderer renderer;
    EXPECT_EQ(renderer.target, nullptr);
    EXPECT_TRUE(SameMatrix(renderer.worldMatrix, Identity()));
    EXPECT_TRUE(SameMatrix(renderer.viewMatrix, Identity()));
    EXPECT_TRUE(SameMatrix(renderer.combinedMatrix, Identity()));
    EXPECT_EQ(renderer.flags, 0);
    EXPECT_TRUE(renderer.lights.empty());
    EXPECT_TRUE(renderer.postEffects.empty());
    EXPECT_EQ(renderer.allocator, nullptr);
}

TEST(QuadRenderer, WithoutATargetNothingIsDrawn) {
    test::TestHost host;
    MemoryAllocator allocator(&host);
    EffectLog log;
    QuadRenderer renderer;
    renderer.allocator = &allocator;
    renderer.AddPostEffect(new LoggingEffect(&log, 1));
    PixelImage picture(4, 4);
    picture.Randomise(2);
    const QuadFace face = ScreenFace(&picture.view);
    EXPECT_FALSE(renderer.DrawFace(&face, kWarpMode, false));
    const PixelPoint p = renderer.ViewToPixel({1, 1, 0});
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    QuadMesh mesh;
    mesh.AddFace(face);
    renderer.DrawMesh(&mesh, kWarpMode);
    renderer.FillBackground(0x123456, true);
    renderer.DrawBackground(picture.view, 0);
    // No face reached the scratch stage, and the picture was neither filled nor drawn over.
    EXPECT_TRUE(log.applied.empty());
    EXPECT_EQ(host.memory().Allocations(), 0);
    PixelImage original(4, 4);
    original.Randomise(2);
    EXPECT_TRUE(picture.SamePixels(original));
    EXPECT_TRUE(picture.PaddingIntact());
}

TEST(QuadRenderer, SetTargetKeepsAViewAndItsSizeOnlyWhenItHasPixels) {
    QuadRenderer renderer;
    PixelImage frame(6, 3);
    EXPECT_TRUE(renderer.SetTarget(frame.view));
    ASSERT_NE(renderer.target, nullptr);
    RenderTarget* const record = renderer.target;
    EXPECT_EQ(renderer.target->width, 6);
    EXPECT_EQ(renderer.target->height, 3);
    EXPECT_EQ(renderer.target->aspect, 1.0);
    EXPECT_EQ(renderer.target->image.data, frame.view.data);
    EXPECT_FALSE(renderer.target->image.owned);

    // An empty view: false, and the record (the same one) is left at size 0.
    ImageBuffer empty;
    empty.width = 6;
    empty.height = 3;
    EXPECT_FALSE(renderer.SetTarget(empty));
    EXPECT_EQ(renderer.target, record);
    EXPECT_EQ(renderer.target->width, 0);
    EXPECT_EQ(renderer.target->height, 0);
    EXPECT_EQ(renderer.target->image.data, nullptr);
}

TEST(QuadRenderer, SetTargetNeverTakesOwnershipOfPixels) {
    // Handing over an owning buffer by value must not let the renderer free its pixels.
    test::TestHost host;
    MemoryAllocator allocator(&host);
    {
        ImageBuffer owner;
        ASSERT_TRUE(owner.Allocate(4, 4, 4, &allocator, 0));
        {
            QuadRenderer renderer;
            renderer.SetTarget(owner);
            renderer.DrawBackground(owner, 0);
        }
        EXPECT_EQ(host.memory().LiveBlocks(), 1);
    }
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
    EXPECT_EQ(host.memory().BadFrees(), 0);
}

struct PixelCase {
    int width, height;
    Vector3D view;
    double x, y;
};

class QuadRendererViewToPixel : public ::testing::TestWithParam<PixelCase> {};

TEST_P(QuadRendererViewToPixel, MapsTheScreenRectangleOntoPixelCentres) {
    const PixelCase& c = GetParam();
    PixelImage frame(c.width, c.height);
    QuadRenderer renderer;
    renderer.SetTarget(frame.view);
    const PixelPoint p = renderer.ViewToPixel(c.view);
    EXPECT_DOUBLE_EQ(p.x, c.x);
    EXPECT_DOUBLE_EQ(p.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Corners, QuadRendererViewToPixel,
                         ::testing::Values(PixelCase{5, 3, {-1, 1, 0}, 0, 0},
                                           PixelCase{5, 3, {1, -1, 0}, 4, 2},
                                           PixelCase{5, 3, {0, 0, 7}, 2, 1}, // z plays no part
                                           // Even sizes put the centre between pixels.
                                           PixelCase{4, 2, {1, 1, 0}, 3, 0},
                                           PixelCase{4, 2, {0, 0, 0}, 1.5, 0.5},
                                           PixelCase{4, 2, {-1, -1, 0}, 0, 1},
                                           // Outside the rectangle the map simply continues.
                                           PixelCase{5, 3, {2, -2, 0}, 6, 3}));

TEST(QuadRenderer, CombinedMatrixAppliesWorldThenView) {
    QuadRenderer renderer;
    Matrix4 view;
    view.SetPerspective(6.0);
    Matrix4 world;
    world.SetTranslation(0.5, -0.25, 3.0);
    renderer.SetWorldMatrix(world);
    renderer.SetViewMatrix(view);
    const Vector3D p{0.5, 0.5, 0.0};
    const Vector3D expected = view.TransformPoint(world.TransformPoint(p));
    const Vector3D actual = renderer.combinedMatrix.TransformPoint(p);
    EXPECT_DOUBLE_EQ(actual.x, expected.x);
    EXPECT_DOUBLE_EQ(actual.y, expected.y);
    EXPECT_DOUBLE_EQ(actual.z, expected.z);
    // (1, 1, 3) after the translation, w = 0.5 through the perspective.
    EXPECT_DOUBLE_EQ(actual.x, 2.0);
    EXPECT_DOUBLE_EQ(actual.y, 0.5);

    // Setting the world matrix again recombines with the kept view matrix.
    renderer.SetWorldMatrix(Identity());
    EXPECT_TRUE(SameMatrix(renderer.combinedMatrix, view));
}

// ------------------------------------------------------------------------ brightness

struct BrightnessCase {
    double factor;
    uint8_t in;
    uint8_t out;
};

class QuadRendererBrightness : public ::testing::TestWithParam<BrightnessCase> {};

TEST_P(QuadRendererBrightness, RoundsHalfUpAndKeepsAlpha) {
    const BrightnessCase& c = GetParam();
    PixelImage image(3, 2);
    image.FillWith({c.in, c.in, c.in, c.in});
    QuadRenderer::ScaleBrightness(&image.view, c.factor);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            ASSERT_EQ(image.At(x, y), (Bgra{c.out, c.out, c.out, c.in}));
    EXPECT_TRUE(image.PaddingIntact());
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuadRendererBrightness,
    ::testing::Values(BrightnessCase{0.5, 255, 128}, // 128.0 exactly
                      BrightnessCase{0.5, 1, 1},     // 1.0
                      BrightnessCase{0.5, 2, 1},     // 1.5 truncates to 1
                      BrightnessCase{0.5, 3, 2},     // 2.0
                      BrightnessCase{0.25, 1, 0},    // 0.75
                      BrightnessCase{0.25, 2, 1},    // 1.0
                      BrightnessCase{0.999, 255, 255}, BrightnessCase{0.0, 200, 0},
                      BrightnessCase{1.0, 77, 77},
                      // Out of the callers' range the table keeps the low 8 bits.
                      BrightnessCase{2.0, 200, 144}, // 400 & 0xFF
                      BrightnessCase{std::numeric_limits<double>::quiet_NaN(), 9, 0}));

TEST(QuadRenderer, BrightnessOfFormatTwoScalesOnlyTheFirstByte) {
    PixelImage image(2, 2, 8, 2);
    image.FillWith({200, 100, 50, 25});
    QuadRenderer::ScaleBrightness(&image.view, 0.5);
    EXPECT_EQ(image.At(1, 1), (Bgra{100, 100, 50, 25}));
}

TEST(QuadRenderer, BrightnessOfNoImageOrNoAreaChangesNothing) {
    QuadRenderer::ScaleBrightness(nullptr, 0.5);
    ImageBuffer empty; // a size but no pixels: nothing may be read or written
    empty.width = 3;
    empty.height = 3;
    empty.rowBytes = 12;
    empty.rowPixels = 3;
    empty.bytesPerPixel = 4;
    QuadRenderer::ScaleBrightness(&empty, 0.5);

    struct Area {
        int width, height;
    };
    for (const Area& area : {Area{0, 2}, Area{3, 0}, Area{-1, 2}}) {
        PixelImage image(3, 2);
        image.FillWith({200, 200, 200, 200});
        image.view.width = area.width;
        image.view.height = area.height;
        QuadRenderer::ScaleBrightness(&image.view, 0.5);
        image.view.width = 3;
        image.view.height = 2;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                ASSERT_EQ(image.At(x, y), (Bgra{200, 200, 200, 200}))
                    << area.width << "x" << area.height;
        EXPECT_TRUE(image.PaddingIntact());
    }
}

// ------------------------------------------------------------------------ lights

TEST(QuadRenderer, AverageLightIsTheMeanOfTheListOrOne) {
    QuadRenderer renderer;
    EXPECT_EQ(renderer.AverageLight({0, 0, -1}, {}, false), 1.0);

    LinearLight dim;
    dim.direction = {0, 0, -1};
    dim.ambient = 0.2;
    LinearLight bright;
    bright.direction = {0, 0, -1};
    bright.ambient = 0.6;
    renderer.AddLight(&dim);
    renderer.AddLight(&bright);
    renderer.AddLight(&dim); // kept once
    ASSERT_EQ(renderer.lights.size(), 2u);
    // Turned away, one-sided: each light gives its ambient.
    EXPECT_DOUBLE_EQ(renderer.AverageLight({0, 0, -1}, {}, false), 0.4);
    // Two-sided: lit like the front.
    EXPECT_DOUBLE_EQ(renderer.AverageLight({0, 0, -1}, {}, true), 1.0);

    renderer.ClearLights();
    EXPECT_TRUE(renderer.lights.empty());
    EXPECT_EQ(renderer.AverageLight({0, 0, -1}, {}, false), 1.0);
}

TEST(QuadRenderer, IndexOfPointerFindsTheFirstMatch) {
    int a = 0, b = 0, c = 0;
    const std::vector<int*> list{&a, &b, &a};
    EXPECT_EQ(QuadRenderer::IndexOfPointer(list, &a), 0u);
    EXPECT_EQ(QuadRenderer::IndexOfPointer(list, &b), 1u);
    EXPECT_EQ(QuadRenderer::IndexOfPointer(list, &c), 0xFFFFFFFFu);
    EXPECT_EQ(QuadRenderer::IndexOfPointer(std::vector<int*>{}, &c), 0xFFFFFFFFu);
}

// ------------------------------------------------------------------------ post-effects

TEST(QuadRenderer, PostEffectsRunInOrderAndAreDeletedOnce) {
    EffectLog log;
    QuadRenderer renderer;
    auto* first = new LoggingEffect(&log, 1);
    auto* second = new LoggingEffect(&log, 2);
    renderer.AddPostEffect(first);
    renderer.AddPostEffect(second);
    renderer.AddPostEffect(first); // the same effect twice keeps one entry
    ASSERT_EQ(renderer.postEffects.size(), 2u);

    PixelImage image(2, 2);
    renderer.ApplyPostEffects(&image.view);
    EXPECT_EQ(log.applied, (std::vector<int>{1, 2}));

    // Nothing runs for a missing image or one without pixels.
    renderer.ApplyPostEffects(nullptr);
    ImageBuffer empty;
    renderer.ApplyPostEffects(&empty);
    EXPECT_EQ(log.applied.size(), 2u);

    renderer.ClearPostEffects();
    EXPECT_EQ(log.deleted, 2);
    EXPECT_TRUE(renderer.postEffects.empty());
    renderer.ClearPostEffects();
    EXPECT_EQ(log.deleted, 2);
}

TEST(QuadRenderer, DestroyingTheRendererDeletesPendingPostEffects) {
    EffectLog log;
    {
        QuadRenderer renderer;
        renderer.AddPostEffect(new LoggingEffect(&log, 1));
    }
    EXPECT_EQ(log.deleted, 1);
}

// ------------------------------------------------------------------------ depth order

struct SortCase {
    std::vector<double> depths;
    std::vector<int> order;
};

class QuadRendererSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(QuadRendererSort, FarthestFirstAndStable) {
    std::vector<QuadFace> faces;
    for (double z : GetParam().depths)
        faces.push_back(ScreenFace(nullptr, z));
    EXPECT_EQ(QuadRenderer::SortFacesByDepth(faces), GetParam().order);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Table, QuadRendererSort,
    ::testing::Values(SortCase{{}, {}}, SortCase{{5}, {0}}, SortCase{{0, -1, -2}, {2, 1, 0}},
                      SortCase{{-3, -2, -1}, {0, 1, 2}},
                      SortCase{{1, -4, 3, -2, 0}, {1, 3, 4, 0, 2}},
                      // Equal keys keep their list order.
                      SortCase{{0, 0, -1}, {2, 0, 1}}, SortCase{{2, 1, 2, 1}, {1, 3, 0, 2}},
                      // A NaN never compares below anything, so nothing swaps across it.
                      SortCase{{kNaN, -1}, {0, 1}}, SortCase{{-1, kNaN, -2}, {0, 1, 2}},
                      SortCase{{1, 0, kNaN, 3, 2}, {1, 0, 2, 4, 3}}));

// Long lists with many ties and scattered NaNs, against the adjacent-swap sort whose
// order the renderer keeps (stable; nothing passes a NaN).
TEST(QuadRendererSortLong, MatchesAdjacentSwapSort) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        const int count = 1 + static_cast<int>(random() % 400);
        std::vector<double> keys;
        std::vector<QuadFace> faces;
        for (int i = 0; i < count; ++i) {
            const unsigned pick = random() % 50;
            keys.push_back(pick == 0 ? kNaN : -static_cast<double>(pick % 12));
            faces.push_back(ScreenFace(nullptr, keys.back()));
        }
        std::vector<int> expected(count);
        for (int i = 0; i < count; ++i)
            expected[i] = i;
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (int g = 0; g + 1 < count; ++g) {
                if (keys[g + 1] < keys[g]) {
                    std::swap(keys[g], keys[g + 1]);
                    std::swap(expected[g], expected[g + 1]);
                    swapped = true;
                }
            }
        }
        EXPECT_EQ(QuadRenderer::SortFacesByDepth(faces), expected) << "round " << round;
    }
}

// ------------------------------------------------------------------------ scenes

constexpr int kWidth = 8;
constexpr int kHeight = 6;

// A renderer drawing into an 8 x 6 frame with scratch memory from the counting test host.
class RendererScene : public ::testing::Test {
protected:
    RendererScene() : allocator(&host), frame(kWidth, kHeight), picture(kWidth, kHeight) {
        frame.FillWith({10, 20, 30, 40});
        picture.Randomise(7);
        renderer.SetTarget(frame.view);
        renderer.allocator = &allocator;
    }

    ~RendererScene() override {
        renderer.ClearPostEffects();
        EXPECT_EQ(host.memory().LiveBlocks(), 0);
        EXPECT_EQ(host.memory().BadFrees(), 0);
    }

    // A light of 0.5 + 0.5 * 0.5 = 0.75 for every face seen from the front: each face then
    // needs scratch memory for its darkened copy.
    void Darken() {
        dimLight.direction = {0, 0, -0.5};
        dimLight.ambient = 0.5;
        renderer.AddLight(&dimLight);
    }

    bool FrameUntouched() const {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!(frame.At(x, y) == Bgra{10, 20, 30, 40}))
                    return false;
        return true;
    }

    test::TestHost host;
    MemoryAllocator allocator;
    LinearLight dimLight;
    QuadRenderer renderer;
    PixelImage frame;
    PixelImage picture;
};

TEST_F(RendererScene, AScreenFaceWithTheIdentityCameraReproducesItsTexture) {
    const QuadFace face = ScreenFace(&picture.view);
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    EXPECT_TRUE(frame.SamePixels(picture));
    EXPECT_TRUE(frame.PaddingIntact());
    // At full light and without post-effects the face is warped straight from its picture.
    EXPECT_EQ(host.memory().Allocations(), 0);
}

TEST_F(RendererScene, ATurnedAwayFaceIsSkippedWhenOneSided) {
    PixelImage back(kWidth, kHeight);
    back.Randomise(8);
    const QuadFace face = TurnedAwayFace(&picture.view, &back.view, MirrorLeftRight);
    EXPECT_FALSE(renderer.DrawFace(&face, kWarpMode, false));
    EXPECT_TRUE(FrameUntouched());
    EXPECT_EQ(host.memory().Allocations(), 0);
}

TEST_F(RendererScene, ATurnedAwayFaceShowsItsBackPictureWhenTwoSided) {
    PixelImage back(kWidth, kHeight);
    back.Randomise(8);
    renderer.flags = TwoSided;
    // Mirror left-right puts the back picture's top-left on corner 1, which now lies at
    // the screen's top-left: the back picture appears upright.
    const QuadFace face = TurnedAwayFace(&picture.view, &back.view, MirrorLeftRight);
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    EXPECT_TRUE(frame.SamePixels(back));
}

TEST_F(RendererScene, WithoutMirroringTheBackPictureAppearsReversed) {
    PixelImage back(kWidth, kHeight);
    back.Randomise(9);
    renderer.flags = TwoSided;
    const QuadFace face = TurnedAwayFace(&picture.view, &back.view, 3);
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(frame.At(x, y), back.At(kWidth - 1 - x, y)) << x << "," << y;
}

TEST_F(RendererScene, WithoutABackPictureTheFrontShowsFromBehind) {
    renderer.flags = TwoSided;
    const QuadFace face = TurnedAwayFace(&picture.view, nullptr, MirrorLeftRight);
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    EXPECT_TRUE(frame.SamePixels(picture));
}

TEST_F(RendererScene, TheBackRectangleChoosesThePartOfTheBackPicture) {
    PixelImage back(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            back.Set(x, y, x < kWidth / 2 ? Bgra{255, 0, 0, 255} : Bgra{0, 255, 0, 128});
    renderer.flags = TwoSided;
    QuadFace face = TurnedAwayFace(&picture.view, &back.view, MirrorLeftRight);
    face.backRect = {4.0 / 7.0, 0, 1, 1}; // columns 4..7: the green half
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(frame.At(x, y), (Bgra{0, 255, 0, 128}));
}

TEST_F(RendererScene, LightBelowOneDarkensColoursButNotAlpha) {
    LinearLight light;
    light.direction = {0, 0, -0.5}; // half strength: 0.5 + 0.5 * 0.5 = 0.75
    light.ambient = 0.5;
    renderer.AddLight(&light);
    const QuadFace face = ScreenFace(&picture.view);
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Bgra in = picture.At(x, y);
            auto scaled = [](uint8_t v) { return uint8_t(int(0.75 * v + 0.5)); };
            ASSERT_EQ(frame.At(x, y), (Bgra{scaled(in.b), scaled(in.g), scaled(in.r), in.a}));
        }
    }
    renderer.ClearLights();
}

TEST_F(RendererScene, FullLightLeavesTheTextureAsItIs) {
    LinearLight light;
    light.direction = {0, 0, -2}; // capped at 1
    light.ambient = 0.0;
    renderer.AddLight(&light);
    const QuadFace face = ScreenFace(&picture.view);
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    EXPECT_TRUE(frame.SamePixels(picture));
    renderer.ClearLights();
}

struct CullCase {
    const char* name;
    double left, right, top, bottom; // view-space edges of an upright rectangle
    bool culled;
};

class RendererCull : public RendererScene, public ::testing::WithParamInterface<CullCase> {};

// On the 8 x 6 frame pixel x = 3.5 (1 + view x) and pixel y = 2.5 (1 - view y), so view
// x = 9/7 lands exactly on x = W = 8 and view y = -7/5 exactly on y = H = 6; the snapping
// to whole pixels absorbs the rounding of those fractions.
TEST_P(RendererCull, FacesWhollyBeyondOneSideAllocateNothing) {
    const CullCase& c = GetParam();
    Darken(); // a face that is not culled asks for scratch memory
    const QuadFace face({c.left, c.top, 0}, {c.right, c.top, 0}, {c.right, c.bottom, 0},
                        {c.left, c.bottom, 0}, &picture.view, nullptr, MirrorLeftRight, kWhole,
                        kWhole);
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    EXPECT_EQ(host.memory().Allocations(), c.culled ? 0 : 1);
    if (c.culled) {
        EXPECT_TRUE(FrameUntouched());
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, RendererCull,
                         ::testing::Values(CullCase{"AllRight", 1.5, 2.5, 1, -1, true},
                                           CullCase{"LeftEdgeOnW", 9.0 / 7.0, 2.5, 1, -1, false},
                                           CullCase{"AllLeft", -3, -1.5, 1, -1, true},
                                           CullCase{"AllAbove", -1, 1, 3, 1.5, true},
                                           CullCase{"AllBelow", -1, 1, -1.5, -3, true},
                                           CullCase{"TopEdgeOnH", -1, 1, -7.0 / 5.0, -3, false},
                                           CullCase{"StraddlesTheFrame", -3, 3, 3, -3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererScene, ThreeCornersOutsideAndOneInsideIsDrawn) {
    // A quadrilateral whose only corner inside the frame is its bottom-left.
    const QuadFace face({0.0, 3.0, 0}, {3.0, 3.0, 0}, {3.0, 0.0, 0}, {0.0, 0.0, 0}, &picture.view,
                        nullptr, MirrorLeftRight, kWhole, kWhole);
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    EXPECT_FALSE(FrameUntouched());
}

TEST_F(RendererScene, ARefusedScratchAllocationDropsTheFaceAlone) {
    Darken();
    host.memory().FailAllocation(1);
    const QuadFace face = ScreenFace(&picture.view);
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    EXPECT_EQ(host.memory().Refusals(), 1);
    EXPECT_TRUE(FrameUntouched());
    // The next face of the frame is still drawn.
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    EXPECT_FALSE(FrameUntouched());

    // Within one call: the refused face is dropped, the next one asks again and is drawn.
    frame.FillWith({10, 20, 30, 40});
    host.memory().FailAllocation(1);
    renderer.DrawFaces({ScreenFace(&picture.view, -0.5), ScreenFace(&picture.view, 0.0)},
                       kWarpMode);
    EXPECT_EQ(host.memory().Refusals(), 2);
    EXPECT_FALSE(FrameUntouched());
    renderer.ClearLights();
}

// Left and right halves of the picture on the matching halves of the screen, the right
// one a column wider than the left so that the scratch block must grow for it.
std::vector<QuadFace> SplitFaces(const ImageBuffer* picture) {
    return {QuadFace({-1, 1, 0}, {0, 1, 0}, {0, -1, 0}, {-1, -1, 0}, picture, nullptr,
                     MirrorLeftRight, {0, 0, 0.375, 1}, kWhole),
            QuadFace({0, 1, 0}, {1, 1, 0}, {1, -1, 0}, {0, -1, 0}, picture, nullptr,
                     MirrorLeftRight, {0.375, 0, 1, 1}, kWhole)};
}

TEST_F(RendererScene, TheFacesOfOneCallShareOneGrowingScratchBlock) {
    Darken();
    const std::vector<QuadFace> faces = SplitFaces(&picture.view);
    renderer.DrawFaces(faces, kWarpMode);
    EXPECT_EQ(host.memory().Allocations(), 2); // 3 columns, then grown to 5
    PixelImage byFace(kWidth, kHeight);
    byFace.FillWith({10, 20, 30, 40});
    ASSERT_TRUE(renderer.SetTarget(byFace.view));
    for (const QuadFace& face : faces) {
        renderer.DrawFace(&face, kWarpMode, false);
    }
    EXPECT_TRUE(frame.SamePixels(byFace));

    // A mesh drawn twice in the other order needs the large block only, once per call.
    QuadMesh mesh;
    mesh.AddFace(faces[1]);
    mesh.AddFace(faces[0]);
    const int before = host.memory().Allocations();
    renderer.DrawMesh(&mesh, kWarpMode);
    EXPECT_EQ(host.memory().Allocations(), before + 1);
    renderer.ClearLights();
}

// Tiles that all show the whole picture at the same light: one call darkens the picture
// once and reuses it, which must look exactly like darkening it for every tile. When the
// picture is the frame itself, each tile must see what the tiles before it drew.
TEST_F(RendererScene, TilesSharingAPictureMatchTilesDrawnOneByOne) {
    Darken();
    Matrix4 turn;
    turn.SetRotationY(0.4);
    renderer.SetWorldMatrix(turn);
    for (const bool selfPortrait : {false, true}) {
        PixelImage byTile(kWidth, kHeight);
        picture.Randomise(7);
        frame.Randomise(9);
        byTile.Randomise(9);
        std::vector<QuadFace> tiles;
        for (int k = 0; k < 3; ++k) {
            const double left = -1.0 + 0.6 * k;
            tiles.emplace_back(Vector3D{left, 0.9, 0}, Vector3D{left + 0.8, 0.9, 0},
                               Vector3D{left + 0.8, -0.7, 0}, Vector3D{left, -0.7, 0},
                               selfPortrait ? &frame.view : &picture.view, nullptr, MirrorLeftRight,
                               kWhole, kWhole);
        }
        renderer.DrawFaces(tiles, kWarpMode);
        ASSERT_TRUE(renderer.SetTarget(byTile.view));
        for (QuadFace& tile : tiles) {
            if (selfPortrait) {
                tile.frontImage = &byTile.view;
            }
            renderer.DrawFace(&tile, kWarpMode, false);
        }
        ASSERT_TRUE(renderer.SetTarget(frame.view));
        EXPECT_TRUE(frame.SamePixels(byTile)) << selfPortrait;
    }
    renderer.ClearLights();
}

// Does nothing, but its presence sends every face through the plain copy.
class IdleEffect : public PREffect {
public:
    void Apply(ImageBuffer*) override {}
};

TEST_F(RendererScene, EveryWayToTheWarpDrawsTheSamePixels) {
    // Straight from the picture (full light), through the darkening map (0.75), and the
    // plain copy with the darkening after it (the idle post-effect): slanted faces, so the
    // warp samples between pixels and smooths edges.
    PixelImage texture(23, 17);
    texture.Randomise(11);
    Matrix4 turn;
    turn.SetRotationY(0.5);
    renderer.SetWorldMatrix(turn);
    for (const bool dim : {false, true}) {
        if (dim) {
            Darken();
        }
        PixelImage plain(kWidth, kHeight);
        plain.FillWith({10, 20, 30, 40});
        frame.FillWith({10, 20, 30, 40});
        const std::vector<QuadFace> faces = SplitFaces(&texture.view);
        renderer.DrawFaces(faces, kWarpMode);
        ASSERT_TRUE(renderer.SetTarget(plain.view));
        renderer.AddPostEffect(new IdleEffect);
        renderer.DrawFaces(faces, kWarpMode);
        renderer.ClearPostEffects();
        ASSERT_TRUE(renderer.SetTarget(frame.view));
        EXPECT_FALSE(FrameUntouched()) << dim;
        EXPECT_TRUE(frame.SamePixels(plain)) << dim;
    }
    renderer.ClearLights();
}

// A face that shows the frame it is drawn on (a host rendering in place) must look as if
// its picture had been copied before the warp, as the plain copy path (forced here by the
// idle post-effect) does: warped straight, rows already written would be read again. A
// large slanted face and a much reduced one (the mapped warp's case), at full light and
// darkened.
TEST_F(RendererScene, AFaceShowingItsOwnFrameIsWarpedFromACopy) {
    Matrix4 turn;
    turn.SetRotationY(0.3);
    renderer.SetWorldMatrix(turn);
    const TextureRect corner{0.0, 0.0, 0.6, 0.7};
    for (const bool dim : {false, true}) {
        if (dim) {
            Darken();
        }
        for (const double size : {0.9, 0.2}) {
            PixelImage copied(kWidth, kHeight);
            frame.Randomise(5);
            copied.Randomise(5);
            const auto faceOn = [&](const ImageBuffer* picture) {
                return QuadFace({-size, size, 0}, {size, size * 0.8, 0}, {size, -size, 0},
                                {-size, -size * 0.9, 0}, picture, nullptr, MirrorLeftRight, corner,
                                kWhole);
            };
            const QuadFace straight = faceOn(&frame.view);
            renderer.DrawFace(&straight, kWarpMode, false);
            ASSERT_TRUE(renderer.SetTarget(copied.view));
            renderer.AddPostEffect(new IdleEffect);
            const QuadFace viaCopy = faceOn(&copied.view);
            renderer.DrawFace(&viaCopy, kWarpMode, false);
            renderer.ClearPostEffects();
            ASSERT_TRUE(renderer.SetTarget(frame.view));
            EXPECT_TRUE(frame.SamePixels(copied)) << "dim " << dim << ", size " << size;
        }
    }
    renderer.ClearLights();
}

TEST_F(RendererScene, AFailedCopyReleasesTheScratchImage) {
    PixelImage odd(kWidth, kHeight, 12, 2); // a format the copy refuses
    odd.Randomise(3);
    const QuadFace face = ScreenFace(&odd.view);
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    EXPECT_EQ(host.memory().Allocations(), 1);
    EXPECT_TRUE(FrameUntouched());
}

TEST_F(RendererScene, ARectangleBeyondItsPictureIsNotDrawn) {
    // Copying it would leave part of the scratch image unwritten.
    QuadFace face = ScreenFace(&picture.view);
    face.frontRect = {0, 0, 1.5, 1};
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    EXPECT_EQ(host.memory().Allocations(), 0);
    EXPECT_TRUE(FrameUntouched());
}

TEST_F(RendererScene, APictureOfOtherThanFourBytePixelsIsNotDrawn) {
    // The right half of a picture whose record claims another pixel size: the copy would
    // start at column 4 x that size and move 4-byte pixels from there, past the rows.
    for (const int32_t bytesPerPixel : {1, 3, 8, 16}) {
        PixelImage odd(kWidth, kHeight, 0);
        odd.Randomise(5);
        odd.view.bytesPerPixel = bytesPerPixel;
        QuadFace face = ScreenFace(&odd.view);
        face.frontRect = {0.5, 0, 1, 1};
        EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false)) << bytesPerPixel;
        EXPECT_TRUE(FrameUntouched()) << bytesPerPixel;
    }
    EXPECT_EQ(host.memory().Allocations(), 0);
}

TEST_F(RendererScene, AFaceSeenEdgeOnLeavesNoTrace) {
    const QuadFace face({0, 1, 1}, {0, 1, -1}, {0, -1, -1}, {0, -1, 1}, &picture.view, nullptr,
                        MirrorLeftRight, kWhole, kWhole);
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    EXPECT_TRUE(FrameUntouched());
}

TEST_F(RendererScene, MissingPiecesAnswerFalse) {
    const QuadFace upright = ScreenFace(&picture.view);
    EXPECT_FALSE(renderer.DrawFace(nullptr, kWarpMode, false));
    const QuadFace noPicture = ScreenFace(nullptr);
    EXPECT_FALSE(renderer.DrawFace(&noPicture, kWarpMode, false));
    QuadFace noCorners = upright;
    noCorners.corners.clear();
    EXPECT_FALSE(renderer.DrawFace(&noCorners, kWarpMode, false));
    // backOnly: refused outright when one-sided, and for a face seen from the front.
    EXPECT_FALSE(renderer.DrawFace(&upright, kWarpMode, true));
    renderer.flags = TwoSided;
    EXPECT_FALSE(renderer.DrawFace(&upright, kWarpMode, true));
    EXPECT_TRUE(FrameUntouched());
    EXPECT_EQ(host.memory().Allocations(), 0);

    const QuadFace away = TurnedAwayFace(&picture.view, nullptr, MirrorLeftRight);
    EXPECT_TRUE(renderer.DrawFace(&away, kWarpMode, true));
    EXPECT_TRUE(frame.SamePixels(picture));
}

TEST_F(RendererScene, PostEffectsWorkOnTheScratchImage) {
    renderer.AddPostEffect(new PRLumbrexEffect(0, 0.5f, 0.0f, &allocator)); // tone only
    const QuadFace face = ScreenFace(&picture.view);
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    const float weights[3] = {float(255 / 356.0), float(255 / 356.0), float(255 / 356.0)};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Bgra in = picture.At(x, y);
            const unsigned char src[4] = {in.b, in.g, in.r, in.a};
            unsigned char out[4];
            PRLumbrexEffect::TonePixel(src, out, weights, 1.0f - 0.6f * 0.5f, 0.6f * 0.5f, 0.6f,
                                       0.8f, 0.5f);
            ASSERT_EQ(frame.At(x, y), (Bgra{out[0], out[1], out[2], out[3]}));
        }
    }
    PixelImage original(kWidth, kHeight);
    original.Randomise(7);
    EXPECT_TRUE(picture.SamePixels(original)); // the glow worked on a copy
}

// A post-effect that paints every colour byte with one value and keeps alpha.
class PaintEffect : public PREffect {
public:
    explicit PaintEffect(uint8_t value) : value_(value) {}
    void Apply(ImageBuffer* image) override {
        for (int y = 0; y < image->height; ++y) {
            unsigned char* p = image->Row(y);
            for (int x = 0; x < image->width; ++x, p += 4)
                p[0] = p[1] = p[2] = value_;
        }
    }

private:
    uint8_t value_;
};

TEST_F(RendererScene, PostEffectsRunBeforeTheLightDarkensTheFace) {
    LinearLight light;
    light.direction = {0, 0, -0.5}; // 0.5 + 0.5 * 0.5 = 0.75
    light.ambient = 0.5;
    renderer.AddLight(&light);
    renderer.AddPostEffect(new PaintEffect(200));
    const QuadFace face = ScreenFace(&picture.view);
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    // Painted 200, then scaled: trunc(0.75 * 200 + 0.5) = 150. Darkening first would leave
    // the painted 200.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(frame.At(x, y), (Bgra{150, 150, 150, picture.At(x, y).a})) << x << "," << y;
    renderer.ClearLights();
}

TEST_F(RendererScene, AGlowThatCannotAllocateLeavesTheFacePlain) {
    renderer.AddPostEffect(new PRLumbrexEffect(2, 0.5f, 1.0f, &allocator));
    host.memory().FailAllocation(2); // 1: the scratch image, 2: the glow's blur result
    const QuadFace face = ScreenFace(&picture.view);
    EXPECT_TRUE(renderer.DrawFace(&face, kWarpMode, false));
    EXPECT_TRUE(frame.SamePixels(picture));
}

struct OrderCase {
    const char* name;
    double firstZ, secondZ;
    bool secondOnTop;
};

class RendererOrder : public RendererScene, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RendererOrder, NearerFacesArePaintedLast) {
    const OrderCase& c = GetParam();
    PixelImage red(kWidth, kHeight);
    red.FillWith({0, 0, 255, 255});
    PixelImage blue(kWidth, kHeight);
    blue.FillWith({255, 0, 0, 255});
    const std::vector<QuadFace> faces{ScreenFace(&red.view, c.firstZ),
                                      ScreenFace(&blue.view, c.secondZ)};
    renderer.DrawFaces(faces, kWarpMode);
    const Bgra expected = c.secondOnTop ? Bgra{255, 0, 0, 255} : Bgra{0, 0, 255, 255};
    EXPECT_EQ(frame.At(3, 3), expected);

    frame.FillWith({10, 20, 30, 40});
    QuadMesh mesh;
    mesh.AddFaces(faces);
    renderer.DrawMesh(&mesh, kWarpMode);
    EXPECT_EQ(frame.At(3, 3), expected);
}

INSTANTIATE_TEST_SUITE_P(Pairs, RendererOrder,
                         ::testing::Values(OrderCase{"EqualDepthKeepsListOrder", 0, 0, true},
                                           OrderCase{"NearerFirstInList", 0.5, 0, false},
                                           OrderCase{"NearerSecondInList", -0.5, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererScene, TheDepthOrderIgnoresTheCamera) {
    PixelImage red(kWidth, kHeight);
    red.FillWith({0, 0, 255, 255});
    PixelImage blue(kWidth, kHeight);
    blue.FillWith({255, 0, 0, 255});
    // red in front (z = 0), blue behind (z = -0.5). A camera that mirrors depth would put
    // blue in front, but the order comes from the faces' own coordinates.
    Matrix4 mirrorDepth = Identity();
    mirrorDepth.m[2][2] = -1.0;
    renderer.SetWorldMatrix(mirrorDepth);
    QuadMesh mesh;
    mesh.AddFace(ScreenFace(&red.view, 0.0));
    mesh.AddFace(ScreenFace(&blue.view, -0.5));
    renderer.DrawMesh(&mesh, kWarpMode);
    EXPECT_EQ(frame.At(3, 3), (Bgra{0, 0, 255, 255}));
}

TEST_F(RendererScene, FillAndDrawBackgroundMaskTheColour) {
    renderer.FillBackground(0xFF0000FFu, false); // top byte ignored: red
    EXPECT_EQ(frame.At(0, 0), (Bgra{0, 0, 255, 40}));
    renderer.FillBackground(0xFF000000u, false); // black: alpha cleared too
    EXPECT_EQ(frame.At(7, 5), (Bgra{0, 0, 0, 0}));

    PixelImage small(2, 2);
    small.Randomise(5);
    renderer.DrawBackground(small.view, 0xAA00FF00u); // green padding, alpha 0
    EXPECT_EQ(frame.At(1, 1), small.At(1, 1));
    EXPECT_EQ(frame.At(2, 1), (Bgra{0, 255, 0, 0}));
    EXPECT_EQ(frame.At(0, 5), (Bgra{0, 255, 0, 0}));
}

} // namespace
} // namespace veltrane
