// Single-threaded imaging kernels on a 1920 x 1080 BGRA frame, once per kernel variant,
// with a plain memcpy of the same frame in the same run as the yardstick. The glow's
// blur is the pair of 217-tap tent filters that a 1080-line frame asks for; the pair the
// glow runs (the replicating column filter, then the row filter) is also timed on a
// portrait 1080 x 1920 frame (385 taps) and a 4K frame (433 taps), whose sums are too
// large for the single-precision paths.
#include <benchmark/benchmark.h>

#include "imaging/ImageBuffer.h"
#include "imaging/ImageOps.h"
#include "imaging/kernels/Filter.h"
#include "imaging/kernels/KernelSlots.h"
#include "imaging/kernels/Resize.h"
#include "imaging/kernels/YCbCr422.h"
#include "plugin/FrameProcessor.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace veltrane;
using namespace veltrane::ipp;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int64_t kFrameBytes = int64_t(kWidth) * kHeight * 4;

struct Variant {
    const char* name;
    int id;
};

const Variant kVariants[] = {{"generic", KernelGeneric},
                             {"sse2", KernelSse2},
                             {"avx2", KernelAvx2},
                             {"avx512", KernelAvx512}};

bool Bind(benchmark::State& state, int variant) {
    if (!SelectKernels(variant) || GetKernelVariant() != variant) {
        state.SkipWithError("variant not available on this processor");
        return false;
    }
    return true;
}

void FillRandom(ImageBuffer& image, uint32_t seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < image.height; ++y) {
        unsigned char* row = image.Row(y);
        for (int i = 0; i < image.width * image.bytesPerPixel; ++i) {
            row[i] = static_cast<unsigned char>(random());
        }
    }
}

ImageBuffer Frame(int width, int height, int bytesPerPixel, uint32_t seed) {
    ImageBuffer image;
    image.Allocate(width, height, bytesPerPixel, nullptr, 0);
    FillRandom(image, seed);
    return image;
}

void Memcpy(benchmark::State& state) {
    std::vector<unsigned char> src(kFrameBytes, 1);
    std::vector<unsigned char> dst(kFrameBytes, 2);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}

void Copy(benchmark::State& state, int variant) {
    if (!Bind(state, variant)) {
        return;
    }
    const ImageBuffer src = Frame(kWidth, kHeight, 4, 1);
    ImageBuffer dst = Frame(kWidth, kHeight, 4, 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImageOps().Copy(&src, &dst));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}

// A glowing frame: its size and the taps of its blur, the height x 0.2 + 1 of a glow at
// full strength and fog.
struct GlowSize {
    int width;
    int height;
    int taps;
};

constexpr GlowSize kGlow1080{kWidth, kHeight, 217};
constexpr GlowSize kGlowPortrait{1080, 1920, 385};
constexpr GlowSize kGlow4K{3840, 2160, 433};

// The glow's work images: F and G of (n + W) x (n + H), the image at (I, I), and the
// blur result T; and a plain frame, which the replicating column filter reads in place
// of F.
struct GlowImages {
    GlowSize size;
    std::vector<int> kernel;
    int sum = 0;
    int anchor = size.taps / 2;
    ImageBuffer f = Frame(size.taps + size.width, size.taps + size.height, 4, 3);
    ImageBuffer g = Frame(size.taps + size.width, size.taps + size.height, 4, 4);
    ImageBuffer t = Frame(size.width, size.height, 4, 5);
    ImageBuffer src = Frame(size.width, size.height, 4, 6);

    explicit GlowImages(GlowSize glow) : size(glow), kernel(size_t(glow.taps)) {
        const int n = glow.taps;
        const int half = (n + 1) / 2;
        for (int i = 0; i < n; ++i) {
            kernel[size_t(i)] = i < half ? i + 1 : kernel[size_t(n - 1 - i)];
            sum += kernel[size_t(i)];
        }
    }
    unsigned char* At(ImageBuffer& image, int x, int y) { return image.Row(y) + intptr_t(x) * 4; }
    IppiSize Roi() const { return {size.width, size.height}; }
    int Column() {
        return ippiFilterColumn_8u_AC4R(At(f, anchor, anchor), f.rowBytes, At(g, anchor, anchor),
                                        g.rowBytes, Roi(), kernel.data(), size.taps, anchor, sum);
    }
    // The column pass as the glow runs it: straight from the frame, rows 2 .. H - 3 (the
    // rectangle its margins repeat) clamped to, into G.
    int ColumnReplicate() {
        return FilterColumnReplicate_8u_AC4R(src.Row(2), src.rowBytes, size.height - 4,
                                             At(g, anchor, 0), g.rowBytes, Roi(), -2, kernel.data(),
                                             size.taps, anchor, sum);
    }
    int Row() {
        return ippiFilterRow_8u_AC4R(At(g, anchor, anchor), g.rowBytes, t.data, t.rowBytes, Roi(),
                                     kernel.data(), size.taps, anchor, sum);
    }
};

// 0 column, 1 row, 2 both, 3 the column from the frame's rows, 4 that and the row: the
// pair the glow runs.
template <int Which, const GlowSize& Size = kGlow1080>
void GlowFilter(benchmark::State& state, int variant) {
    if (!Bind(state, variant)) {
        return;
    }
    GlowImages glow(Size);
    for (auto _ : state) {
        if (Which == 3 || Which == 4) {
            benchmark::DoNotOptimize(glow.ColumnReplicate());
        } else if (Which != 1) {
            benchmark::DoNotOptimize(glow.Column());
        }
        if (Which == 1 || Which == 2 || Which == 4) {
            benchmark::DoNotOptimize(glow.Row());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(Size.width) * Size.height * 4);
}

void Yuv422ToRgb(benchmark::State& state, int variant) {
    if (!Bind(state, variant)) {
        return;
    }
    const ImageBuffer video = Frame(kWidth, kHeight, 2, 6);
    ImageBuffer rgb = Frame(kWidth, kHeight, 3, 7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImageOps().Yuv422ToRgb(&video, &rgb));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void RgbToYuv422(benchmark::State& state, int variant) {
    if (!Bind(state, variant)) {
        return;
    }
    const ImageBuffer rgb = Frame(kWidth, kHeight, 3, 8);
    ImageBuffer video = Frame(kWidth, kHeight, 2, 9);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImageOps().RgbToYuv422(&rgb, &video));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void ResizeTo720(benchmark::State& state, int variant) {
    if (!Bind(state, variant)) {
        return;
    }
    const ImageBuffer src = Frame(kWidth, kHeight, 4, 10);
    ImageBuffer dst = Frame(1280, 720, 4, 11);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ippiResize_8u_C4R(
            src.data, {kWidth, kHeight}, src.rowBytes, {0, 0, kWidth, kHeight}, dst.data,
            dst.rowBytes, {1280, 720}, 1280.0 / kWidth, 720.0 / kHeight, ResizeLinear));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1280 * 720);
}

// The host adapter's view: whole 4:2:2 frames to BGRA and back through the frame
// processor, which passes through its RGB intermediate.
FrameDesc Desc(ImageBuffer& image) {
    return FrameDesc{
        image.data, image.width, image.height, image.rowBytes, image.bytesPerPixel, 0, 0, 0};
}

void ProcessorYuv422RoundTrip(benchmark::State& state, int variant) {
    if (!Bind(state, variant)) {
        return;
    }
    ImageBuffer video = Frame(kWidth, kHeight, 2, 12);
    ImageBuffer bgra = Frame(kWidth, kHeight, 4, 13);
    FrameDesc videoFrame = Desc(video);
    FrameDesc bgraFrame = Desc(bgra);
    FrameProcessor* processor = new FrameProcessor();
    for (auto _ : state) {
        benchmark::DoNotOptimize(processor->Yuv422ToBgra(&videoFrame, &bgraFrame, 255, 0));
        benchmark::DoNotOptimize(processor->BgraToYuv422(&bgraFrame, &videoFrame, 0));
        benchmark::ClobberMemory();
    }
    processor->Release();
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

int RegisterAll() {
    benchmark::RegisterBenchmark("Memcpy/1920x1080x4", Memcpy)->Unit(benchmark::kMicrosecond);
    for (const Variant& v : kVariants) {
        const std::string suffix = std::string("/") + v.name;
        const auto add = [&](const char* name, void (*fn)(benchmark::State&, int)) {
            benchmark::RegisterBenchmark((std::string(name) + suffix).c_str(), fn, v.id)
                ->Unit(benchmark::kMicrosecond);
        };
        add("ImageOpsCopy/1920x1080", &Copy);
        add("GlowFilterColumn217/1920x1080", &GlowFilter<0>);
        add("GlowFilterRow217/1920x1080", &GlowFilter<1>);
        add("GlowFilterPair217/1920x1080", &GlowFilter<2>);
        add("GlowFilterColumnReplicate217/1920x1080", &GlowFilter<3>);
        add("GlowFilterReplicatePair217/1920x1080", &GlowFilter<4>);
        add("GlowFilterColumnReplicate385/1080x1920", &GlowFilter<3, kGlowPortrait>);
        add("GlowFilterRow385/1080x1920", &GlowFilter<1, kGlowPortrait>);
        add("GlowFilterReplicatePair385/1080x1920", &GlowFilter<4, kGlowPortrait>);
        add("GlowFilterColumnReplicate433/3840x2160", &GlowFilter<3, kGlow4K>);
        add("GlowFilterRow433/3840x2160", &GlowFilter<1, kGlow4K>);
        add("GlowFilterReplicatePair433/3840x2160", &GlowFilter<4, kGlow4K>);
        add("Yuv422ToRgb/1920x1080", &Yuv422ToRgb);
        add("RgbToYuv422/1920x1080", &RgbToYuv422);
        add("ResizeLinear/1920x1080to1280x720", &ResizeTo720);
        add("FrameProcessorYuv422ToBgraAndBack/1920x1080", &ProcessorYuv422RoundTrip);
    }
    return 0;
}

const int kRegistered = RegisterAll();

} // namespace
