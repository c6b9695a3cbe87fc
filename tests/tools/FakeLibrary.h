// A small stand-in for the module: a library whose effects describe a few parameters of every
// type (GB2312 names, as the module's own), carry presets, and render a picture that shows
// what they were given, while recording how the host drives them.
#pragma once

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "veltrane/Veltrane.h"

namespace veltrane::host::test {

class FakeLibrary;

// Parameters: 0 "深度 " Float 0..100 (default 0.25), 1 "切片" Float count 1..30 (default 0),
// 2 "背景" Choice of three (default 2), 3 "倾斜" Point (default 0.2, 0.9), 4 "反相" Bool.
// Presets: 0 "Half Way", 1 "翻转" (GB2312), 2 "Half Way" again.
// Render: byte 0 := round(progress * 255), byte 1 := round(parameter 0 * 255), byte 2 := the
// outgoing picture's byte 2, alpha 255; every frame borrows one image from host memory and
// reads parameter 4, its reverse option.
class FakeEffect final : public IVideoEffect {
public:
    explicit FakeEffect(FakeLibrary& library) : library_(library) {}

    HRESULT QueryInterface(const IID& iid, void** out) noexcept override;
    ULONG AddRef() noexcept override { return static_cast<ULONG>(++refCount_); }
    ULONG Release() noexcept override;
    const char* GetName() noexcept override { return "Fake Wipe"; }
    int32_t GetFlags() noexcept override { return 2; }
    bool GetParamInfo(int index, ParamInfo* out) noexcept override;
    bool Render(IRenderHost* host, const FrameDesc* outgoing, const FrameDesc* incoming,
                FrameDesc* destination, const RenderInfo* info) noexcept override;
    const char* GetPresetName(int preset) noexcept override;
    bool GetPresetValue(int preset, int param, ParamValue* out) noexcept override;
    ~FakeEffect() override;

private:
    FakeLibrary& library_;
    std::atomic<int32_t> refCount_{1};
    std::atomic<bool> rendering_{false};
};

// A preset saver that writes as the module's writer does: a temporary file beside the file its
// dialog answers (named and locked by platform/TemporaryBeside.h), renamed over that file once
// written. Knobs: `answer` 1 fails the save and leaves the temporary file where it is, as a
// writer that failed might; `hold` never gets past the write, as a write held by a slow disk,
// after saying on stderr "fake saver: holding PATH" (the temporary file): the process must be
// ended from outside, unless `release` names a file, whose coming lets the save go on;
// `readFails` leaves at the answered path, once saved, a file every read of which fails (a
// link to /proc/self/mem, whose first page is never mapped), as a disk's I/O error would.
class FakePresetSaver final : public IPresetSaver {
public:
    HRESULT QueryInterface(const IID&, void**) noexcept override { return E_NOINTERFACE; }
    ULONG AddRef() noexcept override { return 2; }
    ULONG Release() noexcept override { return 1; }
    int Load(HWND, IEffectLibrary*, int, PresetRecord*) noexcept override { return 1; }
    int Save(HWND owner, IEffectLibrary* library, int effectIndex,
             PresetRecord* record) noexcept override;

    // What the saver writes.
    static constexpr char kText[] = "fake preset\n";

    // Knobs.
    int answer = 0;
    bool hold = false;
    std::string release;
    bool readFails = false;
};

class FakeLibrary final : public IEffectLibrary {
public:
    explicit FakeLibrary(int effectCount = 1) : effectCount_(effectCount) {}

    HRESULT QueryInterface(const IID&, void**) noexcept override { return E_NOINTERFACE; }
    ULONG AddRef() noexcept override { return 2; }
    ULONG Release() noexcept override { return 1; }
    const char* GetName() noexcept override { return "Fake Library"; }
    IVideoEffect* CreateEffect(int index) noexcept override;
    int ShowHelp(HWND, int) noexcept override { return 0; }
    IPluginServices* GetServices() noexcept override { return nullptr; }
    IFrameProcessor* CreateFrameProcessor() noexcept override { return nullptr; }
    IPresetSaver* CreatePresetSaver() noexcept override { return presetSaver; }

    // Knobs.
    double failAtProgress = -1.0; // a render at exactly this progress answers false
    bool drawOddFrames = true;    // false: renders with byte 0 odd leave the destination alone
    bool presetValuesMissing = false;
    bool keepMemoryReference = false; // renders never release the host memory they query
    std::set<int> missing; // indexes below the count that answer null, as in a partial table
    IPresetSaver* presetSaver = nullptr; // none: the library offers no preset saver

    // What happened.
    std::atomic<int> created{0};
    std::atomic<int> live{0};
    std::atomic<int> overlaps{0}; // renders that found their effect already rendering
    std::atomic<int> hostMemoryRefused{0};
    std::atomic<int> reverseSeen{-1}; // the reverse option the last render read
    std::mutex mutex;
    std::multiset<double> renderedProgress;

private:
    int effectCount_;
};

} // namespace veltrane::host::test
