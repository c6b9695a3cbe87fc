// The renderer's frame-sized work at 1920 x 1080: drawing meshes, the glow and brightness.
// The yardstick is Memcpy/1920x1080x4 in the same run (goal: one glow pass within 20
// memcpy times of the frame).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "imaging/ImageBuffer.h"
#include "imaging/KernelSelector.h"
#include "imaging/MemoryAllocator.h"
#include "imaging/kernels/BloomRow.h"
#include "imaging/kernels/WarpPerspective.h"
#include "render3d/LinearLight.h"
#include "render3d/Matrix4.h"
#include "render3d/PRLumbrexEffect.h"
#include "render3d/QuadFace.h"
#include "render3d/QuadMesh.h"
#include "render3d/QuadMeshCreator.h"
#include "render3d/QuadRenderer.h"

namespace veltrane {
namespace {

constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = 1080;
constexpr int32_t kWarpMode = ipp::WarpLinear | ipp::WarpSmoothEdge;
constexpr int64_t kFrameBytes = int64_t{kFrameWidth} * kFrameHeight * 4;

// The kernels the module would bind at load for this processor (VELTRANE_KERNELS
// overrides), bound once before the first frame is made.
void SelectKernelsOnce() {
    static const KernelSelector selector;
}

// A 1080p image from the default allocator, filled with noise.
struct Frame {
    Frame() {
        SelectKernelsOnce();
        image.Allocate(kFrameWidth, kFrameHeight, 4, nullptr, 0);
        std::mt19937 rng(1);
        for (int y = 0; y < kFrameHeight; ++y) {
            unsigned char* row = image.Row(y);
            for (int x = 0; x < kFrameWidth * 4; ++x)
                row[x] = static_cast<unsigned char>(rng());
        }
    }
    ImageBuffer image;
};

// A renderer set up as a render sets it: target, one light, perspective, two-sided, and a
// camera turned a little so the faces are slanted.
struct Scene {
    Scene() {
        light.direction = {0, 0, -1};
        light.ambient = 0.3;
        renderer.SetTarget(destination.image);
        renderer.AddLight(&light);
        Matrix4 view;
        view.SetPerspective(6.0);
        renderer.SetViewMatrix(view);
        renderer.flags = TwoSided;
        Matrix4 turnY;
        turnY.SetRotationY(0.4);
        Matrix4 turnX;
        turnX.SetRotationX(0.2);
        renderer.SetWorldMatrix(turnY.PreMultiply(turnX));
        renderer.allocator = &allocator;
    }
    ~Scene() {
        renderer.ClearLights();
        renderer.ClearPostEffects();
        renderer.allocator = nullptr;
    }

    QuadMesh Grid(int cols, int rows) const {
        return QuadMeshCreator().CreateGrid(GridSpec{
            .texWidth = kFrameWidth,
            .texHeight = kFrameHeight,
            .corners = {{{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}}},
            .cols = cols,
            .rows = rows,
            .front = &texture.image,
            .back = &texture.image,
        });
    }

    Frame destination;
    Frame texture;
    MemoryAllocator allocator;
    LinearLight light;
    QuadRenderer renderer;
};

void BM_DrawMesh(benchmark::State& state) {
    Scene scene;
    const QuadMesh mesh =
        scene.Grid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        scene.renderer.DrawMesh(&mesh, kWarpMode);
        benchmark::ClobberMemory();
    }
    state.counters["faces"] = static_cast<double>(mesh.faces.size());
}
BENCHMARK(BM_DrawMesh)->Args({20, 20})->Args({1, 60})->Unit(benchmark::kMillisecond);

// One glow pass over a 1080p clip copy, as the effects run it at the middle of a
// transition with fog 1 (radius 1080 x 0.2 = 216). Arguments: tone on, bloom on.
void BM_GlowPass(benchmark::State& state) {
    Frame frame;
    MemoryAllocator allocator;
    const float tone = state.range(0) != 0 ? 0.5f : 0.0f;
    const float bloom = state.range(1) != 0 ? 1.0f : 0.0f;
    PRLumbrexEffect glow(216, tone, bloom, &allocator);
    for (auto _ : state) {
        glow.Apply(&frame.image);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}
BENCHMARK(BM_GlowPass)
    ->ArgNames({"tone", "bloom"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

// The bloom's per-pixel step alone over a frame and its blur.
void BM_BloomBrighten(benchmark::State& state) {
    Frame frame;
    Frame blur;
    const ipp::BloomRowParams bloom = ipp::BloomRowParamsFor(509, 0x00FFFFFFu);
    for (auto _ : state) {
        for (int y = 0; y < kFrameHeight; ++y) {
            ipp::BloomRow(frame.image.Row(y), blur.image.Row(y), kFrameWidth, bloom);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}
BENCHMARK(BM_BloomBrighten)->Unit(benchmark::kMillisecond);

void BM_FullFrameFaceWithGlow(benchmark::State& state) {
    Scene scene;
    scene.renderer.SetWorldMatrix([] {
        Matrix4 m;
        m.SetIdentity();
        return m;
    }());
    scene.renderer.AddPostEffect(new PRLumbrexEffect(216, 0.5f, 1.0f, &scene.allocator));
    const QuadFace face({-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, &scene.texture.image,
                        nullptr, MirrorLeftRight, {0, 0, 1, 1}, {0, 0, 1, 1});
    for (auto _ : state) {
        scene.renderer.DrawFace(&face, kWarpMode, false);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullFrameFaceWithGlow)->Unit(benchmark::kMillisecond);

void BM_ScaleBrightness(benchmark::State& state) {
    Frame frame;
    for (auto _ : state) {
        QuadRenderer::ScaleBrightness(&frame.image, 0.7);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}
BENCHMARK(BM_ScaleBrightness)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltrane
