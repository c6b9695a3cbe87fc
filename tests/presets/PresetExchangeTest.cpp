// Preset files written by one platform's build and read by the other's. Every preset of
// every effect is saved through the saver (the scripted file dialog answering each path)
// into a folder: the one VELTRANE_PRESET_FILES_OUT names, else a temporary one.
// scripts/test-windows.sh runs this on Linux and under Wine and compares the two folders
// byte for byte; with VELTRANE_PRESET_FILES_IN naming the other build's folder, each of
// its files must load through the saver as exactly the record this build reads from its
// own file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "presets/CPresetSaver.h"
#include "presets/CountingLibrary.h"
#include "presets/PresetFile.h"
#include "presets/PresetTestFiles.h"
#include "support/ScriptedUserInterface.h"

namespace veltrane {
namespace {

using test::ModulePreset;
using test::ScriptedUserInterface;

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

PresetRecord Zeroed() {
    PresetRecord record;
    std::memset(&record, 0, sizeof record);
    return record;
}

TEST(PresetExchange, EveryModulePresetSavesAndLoadsBackAcrossBuilds) {
    test::CountingLibrary library;
    ScriptedUserInterface ui;
    CPresetSaver* saver = new CPresetSaver();
    test::TempFolder temporary;
    std::string out = Variable("VELTRANE_PRESET_FILES_OUT");
    if (out.empty()) {
        out = temporary.Path("");
    }
    std::filesystem::create_directories(out);
    std::string in = Variable("VELTRANE_PRESET_FILES_IN");
    if (in.empty()) {
        in = out;
    }
    const std::vector<ModulePreset> presets = test::EveryModulePreset(library);
    ASSERT_GT(presets.size(), 13u);
    for (const ModulePreset& preset : presets) {
        const std::string written = (std::filesystem::path(out) / preset.file).string();
        PresetRecord record = preset.record;
        ui.AnswerNextDialog(written);
        ASSERT_EQ(saver->Save(nullptr, &library, preset.effectIndex, &record), 0) << written;

        // Six decimals bring back the float nearest to the decimal, which may be a
        // neighbour of the table's float.
        PresetRecord own = Zeroed();
        ASSERT_TRUE(PresetFile().Read(written.c_str(), &own)) << written;
        EXPECT_TRUE(test::SameRecord(own, record, 1e-6f)) << written;

        const std::string other = (std::filesystem::path(in) / preset.file).string();
        PresetRecord loaded = Zeroed();
        ui.AnswerNextDialog(other);
        EXPECT_EQ(saver->Load(nullptr, &library, preset.effectIndex, &loaded), 0) << other;
        EXPECT_EQ(std::memcmp(&loaded, &own, sizeof loaded), 0) << other;
    }
    EXPECT_TRUE(ui.messages.empty());
    saver->Release();
    EXPECT_EQ(library.alive, 0);
}

} // namespace
} // namespace veltrane
