// Files for the preset tests: a private temporary folder, the fixture files, records.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "veltrane/EffectLibrary.h"
#include "veltrane/PresetRecords.h"

namespace veltrane::test {

// A fresh folder removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string FixturePath(const std::string& name); // tests/presets/files/<name>
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// A record of zeros except for its names.
PresetRecord NamedRecord(const char* name, const char* library, const char* effect);
PresetEntry FloatEntry(float value);

// Every preset of every effect the library creates, as a host fills the record for a
// save: the preset's name and values (the saver adds the library's and effect's names),
// and a file name with the saver's extension, "07_03.fxpvlth" for effect 7's fourth.
struct ModulePreset {
    int effectIndex;
    std::string file;
    PresetRecord record;
};
std::vector<ModulePreset> EveryModulePreset(IEffectLibrary& library);

// Equality of the parts of two records a file carries: names, count and the valid
// entries' types and values. Floats (and point coordinates) may differ by `tolerance`:
// the file keeps six decimals, so a float that needs more comes back as the float
// nearest to its six-decimal form.
::testing::AssertionResult SameRecord(const PresetRecord& a, const PresetRecord& b,
                                      float tolerance = 0.0f);

} // namespace veltrane::test
