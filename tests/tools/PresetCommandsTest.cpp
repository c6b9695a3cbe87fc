#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ComRef.h"
#include "EffectDescription.h"
#include "HostError.h"
#include "ModuleLoader.h"
#include "PresetCommands.h"
#include "presets/CPresetSaver.h"

namespace veltrane::host {
namespace {

namespace fs = std::filesystem;

constexpr int kCarpet = 7;

class PresetCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("veltrane-presets-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    EffectDescription Describe(int index) {
        ComRef<IVideoEffect> effect(module_.library().CreateEffect(index));
        return EffectDescription::Read(*effect);
    }

    ModuleLoader module_{VELTRANE_MODULE_PATH};
    fs::path dir_;
};

// The host's copy of the extension rule gives what the module's saver builds.
TEST(PresetExtension, AgreesWithTheSaverForEveryStemAndEffect) {
    for (const char* library : {"Quorvel 3D Veltrane", "Quorvel Fembry", "Quorvel Oskin",
                                "Quorvel Garrow", "Quorvel Pellane", "Quorvel Norvik",
                                "Quorvel Tamsel", "Another", static_cast<const char*>(nullptr)}) {
        for (int index = 0; index < 13; ++index) {
            char expected[20] = {};
            CPresetSaver::BuildExtension(library, index, expected);
            EXPECT_EQ(PresetExtension(library, index), expected) << index;
        }
    }
}

TEST(DialogAnswer, SetsTheAnswerAndPutsThePreviousOneBack) {
    unsetenv("VELTRANE_DIALOG_ANSWER");
    {
        DialogAnswer answer("a/b.fxpvlth");
        EXPECT_STREQ(std::getenv("VELTRANE_DIALOG_ANSWER"), "a/b.fxpvlth");
        {
            DialogAnswer inner("c");
            EXPECT_STREQ(std::getenv("VELTRANE_DIALOG_ANSWER"), "c");
        }
        EXPECT_STREQ(std::getenv("VELTRANE_DIALOG_ANSWER"), "a/b.fxpvlth");
    }
    EXPECT_EQ(std::getenv("VELTRANE_DIALOG_ANSWER"), nullptr);
}

TEST_F(PresetCommandsTest, SavesThroughTheModuleAndLoadsTheSameValuesBack) {
    std::ostringstream out;
    SavePreset(module_.library(), {"3d magic carpet", Path("c.fxpvlth"), "1", {"0=45"}}, out);
    const std::string text = Text(Path("c.fxpvlth"));
    EXPECT_NE(text.find("<!-- Effect's Preset File -->\r\n"), std::string::npos);
    EXPECT_NE(text.find("EffectName=\"3D Magic Carpet\">\r\n"), std::string::npos);
    EXPECT_NE(text.find("    <parameter type=\"2\" value=\"0.725000\" />\r\n"), std::string::npos);
    EXPECT_EQ(std::getenv("VELTRANE_DIALOG_ANSWER"), nullptr);

    const EffectDescription carpet = Describe(kCarpet);
    const std::vector<ParamValue> values =
        LoadPresetFile(module_.library(), kCarpet, carpet, Path("c.fxpvlth"));
    ASSERT_EQ(values.size(), carpet.params.size());
    EXPECT_EQ(values[0].number, 0.725f); // 45 on -100..100
    for (size_t i = 1; i < values.size(); ++i) {
        EXPECT_EQ(std::memcmp(&values[i], &carpet.presets[1].values[i], sizeof(ParamValue)), 0)
            << i;
    }
    // Only the preset file is left in the folder: the temporary one was renamed into place.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// An editor that saves the file as UTF-8 "with BOM" puts EF BB BF in front of it: the
// module still loads the same values.
TEST_F(PresetCommandsTest, LoadsAFileSavedWithAByteOrderMark) {
    std::ostringstream out;
    SavePreset(module_.library(), {"7", Path("c.fxpvlth"), "2", {}}, out);
    std::ofstream(Path("marked.fxpvlth"), std::ios::binary)
        << "\xEF\xBB\xBF" << Text(Path("c.fxpvlth"));
    const EffectDescription carpet = Describe(kCarpet);
    const std::vector<ParamValue> plain =
        LoadPresetFile(module_.library(), kCarpet, carpet, Path("c.fxpvlth"));
    const std::vector<ParamValue> marked =
        LoadPresetFile(module_.library(), kCarpet, carpet, Path("marked.fxpvlth"));
    ASSERT_EQ(marked.size(), plain.size());
    EXPECT_EQ(std::memcmp(marked.data(), plain.data(), plain.size() * sizeof(ParamValue)), 0);
}

TEST_F(PresetCommandsTest, RefusesAPresetOfAnotherEffectAndFilesThatAreNoPresets) {
    std::ostringstream out;
    SavePreset(module_.library(), {"7", Path("c.fxpvlth"), "", {}}, out);
    std::ofstream(Path("junk")) << "\x01\x02 not xml";
    const EffectDescription box = Describe(0);
    for (const std::string& file : {Path("c.fxpvlth"), Path("junk"), Path("missing"), Path("")}) {
        EXPECT_THROW(LoadPresetFile(module_.library(), 0, box, file), HostError) << file;
    }
}

// A save that fails leaves the file that was there as it was.
TEST_F(PresetCommandsTest, AFailedSaveLosesNothing) {
    std::ofstream(Path("keep.fxpvlth")) << "old";
    std::ostringstream out;
    EXPECT_THROW(SavePreset(module_.library(),
                            {"7", Path("keep.fxpvlth"), "", {"no such parameter=1"}}, out),
                 HostError);
    EXPECT_THROW(SavePreset(module_.library(), {"7", Path(std::string(1100, 'x')), "", {}}, out),
                 HostError);
    EXPECT_THROW(SavePreset(module_.library(), {"7", Path("none/keep.fxpvlth"), "", {}}, out),
                 HostError);
    EXPECT_EQ(Text(Path("keep.fxpvlth")), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

} // namespace
} // namespace veltrane::host
