// One 1080p frame of each registered transition at a few progress values, with its
// defaults and its heaviest preset, as a host renders it, and one glowing class at portrait
// and 4K sizes. Single-threaded; the frame memcpy to compare with is Memcpy/1920x1080x4.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "effects/D3DChessBoardParams.h"
#include "effects/EffectRegistry.h"
#include "imaging/KernelSelector.h"
#include "plugin/D3DVeltrane.h"
#include "veltrane/Veltrane.h"

namespace {

// A minimal host: descriptor defaults, no memory of its own (the default allocator).
class BenchHost : public IRenderHost {
public:
    // The descriptor defaults, or the values of `preset` when it is 0 or more.
    BenchHost(IVideoEffect* effect, int preset) {
        ParamInfo info;
        std::memset(&info, 0, sizeof(info));
        while (effect->GetParamInfo(static_cast<int>(values_.size()), &info)) {
            ParamValue value = info.defaultValue;
            if (preset >= 0) {
                effect->GetPresetValue(preset, static_cast<int>(values_.size()), &value);
            }
            values_.push_back(value);
            std::memset(&info, 0, sizeof(info));
        }
    }
    void Set(int index, ParamValue value) { values_.at(static_cast<size_t>(index)) = value; }
    HRESULT QueryInterface(const IID&, void** out) noexcept override {
        if (out != nullptr) {
            *out = nullptr;
        }
        return E_NOINTERFACE;
    }
    ULONG AddRef() noexcept override { return 1; }
    ULONG Release() noexcept override { return 1; }
    HRESULT GetParam(int index, ParamValue* out, ParamType) noexcept override {
        *out = values_.at(static_cast<size_t>(index));
        return S_OK;
    }

private:
    std::vector<ParamValue> values_;
};

struct Frame {
    Frame(int width, int height, uint8_t seed)
        : pixels(static_cast<size_t>(width) * height * 4),
          desc{pixels.data(), width, height, width * 4, 4, 0, 0, 0} {
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<uint8_t>(i * 7 + seed);
        }
    }
    std::vector<uint8_t> pixels;
    FrameDesc desc;
};

// Renders one frame of `effect` at `progress` through `host`.
void RenderOnce(IVideoEffect* effect, IRenderHost* host, Frame& from, Frame& to, Frame& destination,
                double progress) {
    const RenderInfo info{0, 0, progress};
    effect->Render(host, &from.desc, &to.desc, &destination.desc, &info);
}

// The preset whose half-way frame takes longest at a quarter of 1080p: the one with the
// most faces, or with glow or fog on. Found by rendering, so that no list of presets has
// to be kept in step with the tables. Each preset's time is the best of a few renders: a
// single one also measures first-touch page faults and whatever else the machine was
// doing, which picked a light preset often enough to hide the heavy ones.
constexpr int kTimingsPerPreset = 3;
int HeaviestPreset(int index) {
    veltrane::D3DVeltrane library;
    IVideoEffect* effect = library.CreateEffect(index);
    int heaviest = -1;
    double slowest = -1.0;
    Frame from(960, 540, 1);
    Frame to(960, 540, 2);
    Frame destination(960, 540, 3);
    for (int preset = 0; effect->GetPresetName(preset) != nullptr; ++preset) {
        BenchHost host(effect, preset);
        double seconds = 0.0;
        for (int k = 0; k < kTimingsPerPreset; ++k) {
            const auto start = std::chrono::steady_clock::now();
            RenderOnce(effect, &host, from, to, destination, 0.5);
            const double once =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            seconds = k == 0 ? once : std::min(seconds, once);
        }
        if (seconds > slowest) {
            slowest = seconds;
            heaviest = preset;
        }
    }
    effect->Release();
    return heaviest;
}

// Arguments: factory index, progress in percent, preset (-1: the descriptor defaults).
void BM_EffectFrame1080p(benchmark::State& state) {
    static const veltrane::KernelSelector selectOnce; // as the module's load would
    veltrane::D3DVeltrane library;
    IVideoEffect* effect = library.CreateEffect(static_cast<int>(state.range(0)));
    if (effect == nullptr) {
        state.SkipWithError("the library made no effect (out of memory)");
        return;
    }
    const int preset = static_cast<int>(state.range(2));
    BenchHost host(effect, preset);
    Frame from(1920, 1080, 1);
    Frame to(1920, 1080, 2);
    Frame destination(1920, 1080, 3);
    const double progress = static_cast<double>(state.range(1)) / 100.0;
    for (auto _ : state) {
        RenderOnce(effect, &host, from, to, destination, progress);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(effect->GetName()) +
                   (preset < 0 ? " defaults" : std::string(" ") + effect->GetPresetName(preset)));
    effect->Release();
}

// Every registered class at a quarter, half and three quarters of the transition, with
// its defaults and with its heaviest preset.
void EveryEffect(benchmark::internal::Benchmark* bench) {
    static const veltrane::KernelSelector selectOnce;
    const auto registry = veltrane::EffectRegistry();
    for (std::size_t index = 0; index < registry.size(); ++index) {
        const int heaviest = HeaviestPreset(static_cast<int>(index));
        for (int preset : {-1, heaviest}) {
            for (int progress : {25, 50, 75}) {
                bench->Args({static_cast<int64_t>(index), progress, preset});
            }
        }
    }
}

BENCHMARK(BM_EffectFrame1080p)
    ->Apply(EveryEffect)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// 3D Checker Board at its largest board (10 x 10 tiles, each the whole picture) on its
// deepest flight, with the tilt centred so that no tile turns its back and every tile on
// the screen is drawn. Argument: progress in percent.
void BM_CheckerBoardLargest1080p(benchmark::State& state) {
    static const veltrane::KernelSelector selectOnce;
    veltrane::D3DVeltrane library;
    IVideoEffect* effect = library.CreateEffect(1);
    if (effect == nullptr) {
        state.SkipWithError("the library made no effect (out of memory)");
        return;
    }
    using Param = veltrane::D3DChessBoardParam;
    BenchHost host(effect, -1);
    host.Set(Param::Grid, ParamValue{.number = 1.0f});
    host.Set(Param::Depth, ParamValue{.number = 1.0f});
    host.Set(Param::Tilt, ParamValue{.point = {0.5f, 0.5f}});
    Frame from(1920, 1080, 1);
    Frame to(1920, 1080, 2);
    Frame destination(1920, 1080, 3);
    const double progress = static_cast<double>(state.range(0)) / 100.0;
    for (auto _ : state) {
        RenderOnce(effect, &host, from, to, destination, progress);
        benchmark::ClobberMemory();
    }
    state.SetLabel("3D Checker Board, 10 x 10 tiles, depth 100");
    effect->Release();
}

BENCHMARK(BM_CheckerBoardLargest1080p)
    ->Arg(25)
    ->Arg(50)
    ->Arg(75)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One glowing class at the frame sizes whose glow radius outgrows the single-precision
// filter paths: 3D Flip with its defaults (fog 100, glowing strongest at mid-turn) at half
// way, where the blur has height x 0.2 + 1 taps. Arguments: width, height; 1920 x 1080 is the
// yardstick, 1080 x 1920 has the same pixels in portrait, 3840 x 2160 four times as many.
void BM_GlowingFrameSizes(benchmark::State& state) {
    static const veltrane::KernelSelector selectOnce;
    veltrane::D3DVeltrane library;
    IVideoEffect* effect = nullptr;
    for (int index = 0; effect == nullptr; ++index) {
        IVideoEffect* candidate = library.CreateEffect(index);
        if (candidate == nullptr) {
            state.SkipWithError("3D Flip not registered");
            return;
        }
        if (std::strcmp(candidate->GetName(), "3D Flip") == 0) {
            effect = candidate;
        } else {
            candidate->Release();
        }
    }
    BenchHost host(effect, -1);
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Frame from(width, height, 1);
    Frame to(width, height, 2);
    Frame destination(width, height, 3);
    for (auto _ : state) {
        RenderOnce(effect, &host, from, to, destination, 0.5);
        benchmark::ClobberMemory();
    }
    state.SetLabel("3D Flip defaults, half way");
    effect->Release();
}

BENCHMARK(BM_GlowingFrameSizes)
    ->Args({1920, 1080})
    ->Args({1080, 1920})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
