// The perspective warp at 1920 x 1080 BGRA, single-threaded, per processor variant:
// a full-frame face with mild perspective (about 78% of the frame), a face covering 10%
// of the frame, and one four times the frame (clipped), all with linear sampling and
// smoothed edges. Memcpy/1920x1080x4 in the same run is the yardstick, and when OpenCV is
// available the same warps run through cv::warpPerspective (bilinear, transparent
// border, one thread). Goals: the full-frame warp at least 3x faster than OpenCV's and
// within 6 memcpy times of the frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "imaging/kernels/KernelSlots.h"
#include "imaging/kernels/PerspectiveTransform.h"
#include "imaging/kernels/WarpPerspective.h"

#ifdef VELTRANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace veltrane::ipp {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kStep = kWidth * 4;
constexpr int kMode = WarpLinear | WarpSmoothEdge;

using WarpFn = int (*)(const unsigned char*, IppiSize, int, IppiRect, unsigned char*, int, IppiRect,
                       const double[3][3], int);

struct Frames {
    Frames() : src(size_t(kStep) * kHeight), dst(size_t(kStep) * kHeight) {
        std::mt19937 rng(1);
        for (unsigned char& b : src) {
            b = static_cast<unsigned char>(rng());
        }
        dst = src;
    }
    std::vector<unsigned char> src;
    std::vector<unsigned char> dst;
};

Frames& SharedFrames() {
    static Frames frames;
    return frames;
}

// The full-frame face: a trapezoid narrower at the top, 78.7% of the frame. The others
// are it scaled about the frame's centre to 10% and to 400% of the frame, with the
// corners snapped to whole pixels as the renderer does.
enum QuadKind { FullFrame = 0, TenPercent = 1, FourFrames = 2 };

void MakeQuad(int kind, double quad[4][2]) {
    const double full[4][2] = {{160, 80}, {1760, 80}, {1860, 1040}, {60, 1040}};
    const double area = 1632000.0 / (double(kWidth) * kHeight);
    const double scales[3] = {1.0, std::sqrt(0.10 / area), std::sqrt(4.0 / area)};
    for (int k = 0; k < 4; ++k) {
        quad[k][0] = std::round(960 + (full[k][0] - 960) * scales[kind]);
        quad[k][1] = std::round(540 + (full[k][1] - 540) * scales[kind]);
    }
}

WarpFn VariantFunction(int variant) {
    switch (variant) {
    case 0:
        return ippiWarpPerspective_8u_C4R_generic;
    case 2:
        return ippiWarpPerspective_8u_C4R_sse2;
    case 4:
        return ippiWarpPerspective_8u_C4R_avx2;
    default:
        return ippiWarpPerspective_8u_C4R_avx512;
    }
}

void BM_Warp(benchmark::State& state) {
    const int variant = int(state.range(0));
    if (variant >= 4 && !CanRunKernelVariant(variant)) {
        state.SkipWithError("variant not available on this processor");
        return;
    }
    const WarpFn warp = VariantFunction(variant);
    Frames& f = SharedFrames();
    double quad[4][2];
    MakeQuad(int(state.range(1)), quad);
    for (auto _ : state) {
        double coeffs[3][3];
        ippiGetPerspectiveTransform({0, 0, kWidth, kHeight}, quad, coeffs);
        const int status = warp(f.src.data(), {kWidth, kHeight}, kStep, {0, 0, kWidth, kHeight},
                                f.dst.data(), kStep, {0, 0, kWidth, kHeight}, coeffs, kMode);
        benchmark::DoNotOptimize(status);
        benchmark::ClobberMemory();
    }
}
// Arguments: variant (0 generic, 2 SSE2, 4 AVX2, 5 AVX-512), quad (0 full frame, 1 10%,
// 2 4 frames).
BENCHMARK(BM_Warp)
    ->ArgNames({"variant", "quad"})
    ->ArgsProduct({{0, 2, 4, 5}, {FullFrame, TenPercent, FourFrames}})
    ->Unit(benchmark::kMillisecond);

#ifdef VELTRANE_HAVE_OPENCV
void BM_OpenCvWarp(benchmark::State& state) {
    cv::setNumThreads(1);
    Frames& f = SharedFrames();
    const cv::Mat src(kHeight, kWidth, CV_8UC4, f.src.data(), kStep);
    cv::Mat dst(kHeight, kWidth, CV_8UC4, f.dst.data(), kStep);
    double quad[4][2];
    MakeQuad(int(state.range(0)), quad);
    for (auto _ : state) {
        double coeffs[3][3];
        ippiGetPerspectiveTransform({0, 0, kWidth, kHeight}, quad, coeffs);
        const cv::Mat m(3, 3, CV_64F, coeffs);
        cv::warpPerspective(src, dst, m, dst.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OpenCvWarp)
    ->ArgNames({"quad"})
    ->Arg(FullFrame)
    ->Arg(TenPercent)
    ->Arg(FourFrames)
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace
} // namespace veltrane::ipp
