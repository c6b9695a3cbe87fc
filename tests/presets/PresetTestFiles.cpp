/*
 * Implements the preset tests' file helpers: a temporary folder per object, byte-exact file
 * reading and writing, zeroed records carrying names, and the gathering and comparison of presets.
 * EveryModulePreset walks the library's effects by index until CreateEffect returns null and fills
 * one record per preset, as a host would before a save. SameRecord checks two such records field
 * by field, comparing only the entry words that matter for each entry's type.
 */
#include <gtest/gtest.h>

#include "presets/PresetTestFiles.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "presets/CPresetSaver.h"

namespace veltrane::test {

TempFolder::TempFolder() {
    // The process id and a counter shared by every TempFolder in the process keep folders apart,
    // whether they are made in one process or in two running at once. The remove_all below clears
    // any leftover of the same name.
    static std::atomic<int> serial{0};
    path_ = std::filesystem::temp_directory_path() /
            ("veltrane-presets-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code overload reports removal failures through `ignored` instead of throwing from
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string FixturePath(const std::string& name) {
    return std::string(VELTRANE_SOURCE_DIR) + "/tests/presets/files/" + name;
}

std::string ReadBytes(const std::string& path) {
    // A missing or unreadable file gives an empty string, because the stream iterator stops at
    // once.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream creates or truncates the file and closes it at the end of the
    // statement, so the bytes are written when the call returns; a failure is silent.
    std::ofstream(path, std::ios::binary) << bytes;
}

PresetRecord NamedRecord(const char* name, const char* library, const char* effect) {
    PresetRecord record;
    // Zeroing the whole object first leaves count at 0 and every entry and name byte at zero
    // before the names are set.
    std::memset(&record, 0, sizeof record);
    record.SetName(name);
    record.SetLibraryName(library);
    record.SetEffectName(effect);
    return record;
}

PresetEntry FloatEntry(float value) {
    PresetEntry entry{};
    // Only the type and the number word are set; the value's other words stay zero from the
    // value-initialisation.
    entry.type = static_cast<int32_t>(ParamType::Float);
    entry.value.number = value;
    return entry;
}

std::vector<ModulePreset> EveryModulePreset(IEffectLibrary& library) {
    std::vector<ModulePreset> presets;
    // There is no upper bound: the loop ends at the first index for which CreateEffect returns
    // null.
    for (int index = 0;; ++index) {
        IVideoEffect* effect = library.CreateEffect(index);
        if (effect == nullptr) {
            break;
        }
        char extension[20] = {};
        CPresetSaver::BuildExtension(library.GetName(), index, extension);
        // Presets are counted the same way, up to the first null name.
        for (int preset = 0; effect->GetPresetName(preset) != nullptr; ++preset) {
            PresetRecord record = NamedRecord(effect->GetPresetName(preset), "", "");
            ParamInfo info{};
            // Entries are filled while GetParamInfo succeeds, up to kMaxPresetEntries, and count
            // is the last filled index plus one, so an effect without parameters leaves count at
            // 0.
            for (int i = 0; i < kMaxPresetEntries && effect->GetParamInfo(i, &info); ++i) {
                record.entries[i].type = info.type;
                EXPECT_TRUE(effect->GetPresetValue(preset, i, &record.entries[i].value));
                record.count = i + 1;
            }
            char file[48];
            // For index 7 and preset 3 the name is "07_03." followed by the extension; %02d pads
            // to two digits but keeps a wider number whole, and snprintf cuts anything past 47
            // characters.
            std::snprintf(file, sizeof file, "%02d_%02d.%s", index, preset, extension);
            presets.push_back({index, file, record});
        }
        // Each effect is released once its presets are read, before the next index is tried.
        effect->Release();
    }
    return presets;
}

namespace {

// A zero tolerance compares bit patterns, so 0.0 and -0.0 differ and a NaN equals an identical
// NaN; otherwise the absolute difference decides.
bool Near(float a, float b, float tolerance) {
    return tolerance == 0.0f ? std::memcmp(&a, &b, sizeof a) == 0 : std::fabs(a - b) <= tolerance;
}

// Only the words that carry meaning for the entry's type are compared; a Bool is on or off.
bool SameEntry(const PresetEntry& x, const PresetEntry& y, float tolerance) {
    if (x.type != y.type) {
        return false;
    }
    switch (static_cast<ParamType>(x.type)) {
    case ParamType::Point:
        return Near(x.value.point.x, y.value.point.x, tolerance) &&
               Near(x.value.point.y, y.value.point.y, tolerance);
    case ParamType::Float:
        return Near(x.value.number, y.value.number, tolerance);
    case ParamType::Choice:
    case ParamType::Int:
        return x.value.index == y.value.index;
    case ParamType::Bool:
        return (x.value.flag != 0) == (y.value.flag != 0);
    // Any other type counts as equal once the types match.
    default:
        return true;
    }
}

} // namespace

::testing::AssertionResult SameRecord(const PresetRecord& a, const PresetRecord& b,
                                      float tolerance) {
    // Names are compared as C strings, so bytes after each terminator are ignored; the failure
    // message leaves out the library names.
    if (std::strcmp(a.name, b.name) != 0 || std::strcmp(a.libraryName, b.libraryName) != 0 ||
        std::strcmp(a.effectName, b.effectName) != 0) {
        return ::testing::AssertionFailure() << "names differ: '" << a.name << "' '" << a.effectName
                                             << "' vs '" << b.name << "' '" << b.effectName << "'";
    }
    if (a.count != b.count) {
        return ::testing::AssertionFailure() << "count " << a.count << " vs " << b.count;
    }
    // The loop stops at kMaxPresetEntries even when count claims more, so a count above that limit
    // does not index past the entries array.
    for (int i = 0; i < a.count && i < kMaxPresetEntries; ++i) {
        const PresetEntry& x = a.entries[i];
        const PresetEntry& y = b.entries[i];
        if (!SameEntry(x, y, tolerance)) {
            return ::testing::AssertionFailure()
                   << "entry " << i << ": type " << x.type << " words " << x.value.words[0] << ","
                   << x.value.words[1] << " vs type " << y.type << " words " << y.value.words[0]
                   << "," << y.value.words[1];
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace veltrane::test
