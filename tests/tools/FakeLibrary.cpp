/*
 * Implements the fake effect, preset saver and library declared beside it. The library hands out
 * reference-counted effects and counts how many it made and how many are alive. Each effect
 * answers fixed parameter descriptions and preset tables. Its Render draws a picture from the
 * progress, parameter 0 and the outgoing frame, and updates the library's counters and records.
 * The saver writes a fixed text through a locked temporary file beside the path an environment
 * variable names, then renames it over that path. Tests steer all of it through the public knobs
 * and read the results off the library.
 */
#include "FakeLibrary.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/TemporaryBeside.h"

namespace veltrane::host::test {
namespace {

// Each helper value-initialises the whole ParamValue with {} before setting the one field its type
// uses.
ParamValue FloatValue(float v) {
    ParamValue value{};
    value.number = v;
    return value;
}
ParamValue ChoiceValue(int32_t index) {
    ParamValue value{};
    value.index = index;
    return value;
}
ParamValue PointValue(float x, float y) {
    ParamValue value{};
    value.point = {x, y};
    return value;
}
ParamValue BoolValue(bool on) {
    ParamValue value{};
    value.flag = on ? 1 : 0;
    return value;
}

constexpr int kParams = 5;
constexpr int kPresets = 3;

// Entries 0 and 2 are identical, in name here and in values below.
const char* const kPresetNames[kPresets] = {
    "Half Way",
    "\xB7\xAD\xD7\xAA", // 翻转
    "Half Way",
};

// Rows are presets; columns are the five parameters in GetParamInfo's order: float, float, choice,
// point, bool.
const ParamValue kPresetValues[kPresets][kParams] = {
    {FloatValue(0.5f), FloatValue(1.0f), ChoiceValue(0), PointValue(0.5f, 0.5f), BoolValue(false)},
    {FloatValue(1.0f), FloatValue(0.0f), ChoiceValue(1), PointValue(1.0f, 0.0f), BoolValue(true)},
    {FloatValue(0.5f), FloatValue(1.0f), ChoiceValue(0), PointValue(0.5f, 0.5f), BoolValue(false)},
};

void SetName(ParamInfo* out, const char* name) {
    std::strcpy(out->name, name);
}

} // namespace

// Only IUnknown and IVideoEffect are answered, both with this object and one added reference the
// caller must release. *out is cleared first, so a refused query leaves it null.
HRESULT FakeEffect::QueryInterface(const IID& iid, void** out) noexcept {
    if (out == nullptr) {
        return E_FAIL;
    }
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IVideoEffect)) {
        return E_NOINTERFACE;
    }
    *out = this;
    AddRef();
    return S_OK;
}

ULONG FakeEffect::Release() noexcept {
    // The count starts at 1 for the creator's reference. Reaching 0 deletes the object, and its
    // destructor lowers the library's live count.
    const int32_t left = --refCount_;
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

FakeEffect::~FakeEffect() {
    --library_.live;
}

// Fills `out` for indexes 0 to 4 with flags 1. A null `out` or any other index returns false and
// leaves `out` untouched.
bool FakeEffect::GetParamInfo(int index, ParamInfo* out) noexcept {
    if (out == nullptr || index < 0 || index >= kParams) {
        return false;
    }
    out->flags = 1;
    switch (index) {
    case 0:
        SetName(out, "\xC9\xEE\xB6\xC8 "); // "深度 ", with its blank
        out->type = static_cast<int32_t>(ParamType::Float);
        out->defaultValue.number = 0.25f;
        out->range = {0.0f, 100.0f, 1};
        break;
    case 1:
        SetName(out, "\xC7\xD0\xC6\xAC"); // 切片
        out->type = static_cast<int32_t>(ParamType::Float);
        out->defaultValue.number = 0.0f;
        out->range = {1.0f, 30.0f, 0};
        break;
    case 2:
        SetName(out, "\xB1\xB3\xBE\xB0"); // 背景
        out->type = static_cast<int32_t>(ParamType::Choice);
        out->defaultValue.index = 2;
        out->choice.choiceCount = 3;
        std::strcpy(out->choice.choiceLabels[0], "\xB5\xDA\xD2\xBB\xD5\xC5\xCD\xBC\xCF\xF1");
        std::strcpy(out->choice.choiceLabels[1], "\xB5\xDA\xB6\xFE\xD5\xC5\xCD\xBC\xCF\xF1");
        std::strcpy(out->choice.choiceLabels[2], "\xCD\xB8\xC3\xF7\xB5\xC4");
        break;
    case 3:
        SetName(out, "\xC7\xE3\xD0\xB1"); // 倾斜
        out->type = static_cast<int32_t>(ParamType::Point);
        out->defaultValue.point = {0.2f, 0.9f};
        break;
    case 4:
        SetName(out, "\xB7\xB4\xCF\xE0"); // 反相
        out->type = static_cast<int32_t>(ParamType::Bool);
        out->defaultValue.flag = 0;
        break;
    }
    return true;
}

const char* FakeEffect::GetPresetName(int preset) noexcept {
    // The unsigned cast turns a negative index into a large value, so one comparison rejects both
    // ends. For example, -1 becomes a value far above 3.
    return static_cast<unsigned>(preset) < kPresets ? kPresetNames[preset] : nullptr;
}

bool FakeEffect::GetPresetValue(int preset, int param, ParamValue* out) noexcept {
    // presetValuesMissing makes every lookup fail, even for valid indexes.
    if (out == nullptr || library_.presetValuesMissing ||
        static_cast<unsigned>(preset) >= kPresets || static_cast<unsigned>(param) >= kParams) {
        return false;
    }
    *out = kPresetValues[preset][param];
    return true;
}

bool FakeEffect::Render(IRenderHost* host, const FrameDesc* outgoing, const FrameDesc*,
                        FrameDesc* destination, const RenderInfo* info) noexcept {
    // exchange returns the flag's previous value, so a render that starts while another is running
    // on the same effect counts one overlap. The flag is cleared only at the end.
    if (rendering_.exchange(true)) {
        ++library_.overlaps;
    }
    IHostMemory* memory = nullptr;
    // Borrows and frees one image of the destination's size. keepMemoryReference skips the
    // Release, leaving one extra reference per render for the host to report.
    if (host->QueryInterface(IID_IHostMemory, reinterpret_cast<void**>(&memory)) != S_OK ||
        memory == nullptr) {
        ++library_.hostMemoryRefused;
    } else {
        void* scratch = nullptr;
        int rowBytes = 0;
        memory->AllocateImage(&scratch, destination->width, destination->height, 4, &rowBytes);
        memory->FreeImage(scratch);
        if (!library_.keepMemoryReference) {
            memory->Release();
        }
    }
    ParamValue depth{};
    host->GetParam(0, &depth, ParamType::Float);
    ParamValue reverse{};
    host->GetParam(4, &reverse, ParamType::Bool);
    library_.reverseSeen = reverse.flag;

    const double progress = info->progress;
    // The multiset insert may allocate. Catching here keeps an injected bad_alloc from escaping a
    // noexcept function, which would end the process.
    try {
        std::lock_guard lock(library_.mutex);
        library_.renderedProgress.insert(progress);
    } catch (...) {
        // No exception crosses the boundary; a test that fails allocations loses the record.
    }
    // Progress scaled to 0..255. 0.25 gives lround(63.75) = 64, even; 0.5 gives 128; 0.75 gives
    // 191, odd, so that frame is left undrawn when drawOddFrames is false.
    const auto first = static_cast<uint8_t>(std::lround(progress * 255.0));
    const bool draw = library_.drawOddFrames || first % 2 == 0;
    for (int y = 0; draw && y < destination->height; ++y) {
        // Rows are addressed through each frame's own rowBytes. Widening y to ptrdiff_t before the
        // multiply keeps the offset out of int arithmetic.
        uint8_t* row = destination->data + static_cast<ptrdiff_t>(y) * destination->rowBytes;
        const uint8_t* source = outgoing->data + static_cast<ptrdiff_t>(y) * outgoing->rowBytes;
        for (int x = 0; x < destination->width; ++x) {
            row[4 * x + 0] = first;
            // Parameter 0 as the host reports it, scaled. For example, 0.5 gives 128 and 0.2 gives
            // 51.
            row[4 * x + 1] = static_cast<uint8_t>(std::lround(depth.number * 255.0f));
            row[4 * x + 2] = source[4 * x + 2];
            row[4 * x + 3] = 255;
        }
    }
    rendering_ = false;
    // An exact comparison, so only a progress equal to failAtProgress fails. The default -1
    // matches no frame.
    return progress != library_.failAtProgress;
}

int FakePresetSaver::Save(HWND, IEffectLibrary*, int, PresetRecord* record) noexcept {
    // With no answer variable set, or no record, the save fails (1) before any file is touched.
    const char* path = std::getenv(kDialogAnswerVariable);
    if (path == nullptr || record == nullptr) {
        return 1;
    }
    try {
        std::string temporary;
        // `temporary` receives the temporary file's path. A negative descriptor means none was
        // made.
        const int fd = platform::CreateLockedTemporary(path, temporary);
        if (fd < 0) {
            return 1;
        }
        // sizeof kText - 1 leaves out the terminating NUL, so only the text itself is written.
        const bool written = write(fd, kText, sizeof kText - 1) == sizeof kText - 1;
        if (hold) {
            std::fprintf(stderr, "fake saver: holding %s\n", temporary.c_str());
            std::fflush(stderr);
            // Polled: the process's own signal handler may take every signal meanwhile.
            while (release.empty() || access(release.c_str(), F_OK) != 0) {
                usleep(10'000);
            }
        }
        // An `answer` other than 0 skips the rename, leaving the temporary file under its own
        // name. A short write does the same.
        bool saved = written && answer == 0 && std::rename(temporary.c_str(), path) == 0;
        close(fd);
        if (saved && readFails) {
            // Swaps the saved file for a symbolic link, so the save still reports success while
            // later reads of the path fail.
            saved = unlink(path) == 0 && symlink("/proc/self/mem", path) == 0;
        }
        return saved ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

IVideoEffect* FakeLibrary::CreateEffect(int index) noexcept {
    // Out-of-range indexes, and those listed in `missing`, return null without counting anything.
    if (index < 0 || index >= effectCount_ || missing.count(index) != 0) {
        return nullptr;
    }
    // The nothrow form yields null on an injected allocation failure instead of throwing out of a
    // noexcept function. Only an effect actually made is counted.
    auto* effect = new (std::nothrow) FakeEffect(*this);
    if (effect != nullptr) {
        ++created;
        ++live;
    }
    return effect;
}

} // namespace veltrane::host::test
