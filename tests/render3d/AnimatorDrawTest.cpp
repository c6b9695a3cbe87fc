// The animators hand their turned faces to the renderer: what reaches the frame.
#include "imaging/ImageBuffer.h"
#include "imaging/kernels/WarpPerspective.h"
#include "render3d/QuadMeshCreator.h"
#include "render3d/QuadRenderer.h"
#include "render3d/RingSystem.h"
#include "render3d/TwistSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace veltrane {
namespace {

constexpr int kSize = 9;
constexpr unsigned char kBlue = 200; // byte 0 of every texture pixel

// A 9 x 9 destination of zero pixels and a texture of the same size in one flat colour,
// drawn one-sided with neither light nor perspective.
class AnimatorDrawTest : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kSize * kSize; ++i) {
            texturePixels[4 * i] = kBlue;
            texturePixels[4 * i + 1] = 10;
            texturePixels[4 * i + 2] = 20;
            texturePixels[4 * i + 3] = 255;
        }
        texture.Wrap(texturePixels.data(), kSize, kSize, kSize * 4, 4, 0);
        ImageBuffer target;
        target.Wrap(targetPixels.data(), kSize, kSize, kSize * 4, 4, 0);
        ASSERT_TRUE(renderer.SetTarget(target));
    }

    QuadMesh Grid(int32_t cells) const {
        return QuadMeshCreator().CreateGrid(GridSpec{
            .texWidth = kSize,
            .texHeight = kSize,
            .corners = {{{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}}},
            .cols = cells,
            .rows = cells,
            .front = &texture,
        });
    }

    bool Painted(int x, int y) const { return targetPixels[4 * (y * kSize + x)] == kBlue; }

    std::vector<unsigned char> texturePixels = std::vector<unsigned char>(kSize * kSize * 4);
    std::vector<unsigned char> targetPixels = std::vector<unsigned char>(kSize * kSize * 4);
    ImageBuffer texture;
    QuadRenderer renderer;
};

TEST_F(AnimatorDrawTest, TwistDrawsTheFacesAtRestAtTheStart) {
    const TwistSystem twist(Grid(1));
    twist.Draw(&renderer, 0.0, ipp::WarpLinear, 0.0, true, false);
    EXPECT_TRUE(Painted(4, 4));
    EXPECT_TRUE(Painted(1, 7));
}

TEST_F(AnimatorDrawTest, TwistDrawsTheTurnedFacesNotTheMeshAtRest) {
    // After half a turn the face shows its back, which a one-sided render skips.
    const TwistSystem twist(Grid(1));
    twist.Draw(&renderer, 1.0, ipp::WarpLinear, 0.0, true, false);
    for (int i = 0; i < kSize; ++i) {
        EXPECT_FALSE(Painted(i, i)) << i;
    }
}

TEST_F(AnimatorDrawTest, RingDrawsOnlyTheRingsStillFacingTheViewer) {
    // Cells of the 3 x 3 grid end on pixels 0-3, 3-6 and 6-8. Half way with no overlap the
    // outer ring has turned over (skipped) and the centre cell is at rest.
    const RingSystem rings(Grid(3));
    rings.Draw(&renderer, 0.5, ipp::WarpLinear, 0.0, 2, true, false);
    EXPECT_TRUE(Painted(4, 4));
    EXPECT_TRUE(Painted(5, 5));
    EXPECT_FALSE(Painted(1, 1));
    EXPECT_FALSE(Painted(7, 4));
    EXPECT_FALSE(Painted(4, 8));
}

TEST_F(AnimatorDrawTest, NullRendererIsIgnored) {
    TwistSystem(Grid(2)).Draw(nullptr, 0.5, ipp::WarpLinear, 0.0, true, false);
    RingSystem(Grid(3)).Draw(nullptr, 0.5, ipp::WarpLinear, 0.0, 2, true, false);
    EXPECT_FALSE(Painted(4, 4));
}

} // namespace
} // namespace veltrane
