#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ComRef.h"
#include "EffectCatalog.h"
#include "EffectDescription.h"
#include "FakeLibrary.h"
#include "FrameRenderer.h"
#include "HostError.h"
#include "HostMemory.h"
#include "HostParams.h"
#include "ModuleLoader.h"
#include "ParamText.h"
#include "PresetCommands.h"
#include "PresetFileText.h"
#include "PrivateTemporaryFolder.h"
#include "TestCards.h"
#include "presets/CPresetSaver.h"
#include "presets/XmlText.h"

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
    // Loads `text` as a preset file of effect `effect`: the refusal's text, or empty.
    std::string LoadRefusal(int effect, const std::string& text) {
        std::ofstream(Path("edited"), std::ios::binary) << text;
        try {
            LoadPresetFile(module_.library(), effect, Describe(effect), Path("edited"));
        } catch (const HostError& error) {
            return error.what();
        }
        return "";
    }

    // The middle frame of the effect with these values, drawn on small test cards.
    BgraImage Render(int effect, const std::vector<ParamValue>& values) {
        const BgraImage outgoing = MakeOutgoingCard(16, 12);
        const BgraImage incoming = MakeIncomingCard(16, 12);
        RenderRequest request;
        request.library = &module_.library();
        request.effectIndex = effect;
        request.params = values;
        request.outgoing = &outgoing;
        request.incoming = &incoming;
        request.progress = {0.5};
        BgraImage frame;
        HostMemory memory;
        FrameRenderer(memory).Run(request, [&](int, const BgraImage& picture) { frame = picture; });
        return frame;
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

// A save that fails leaves the file that was there as it was, and no folder it made.
TEST_F(PresetCommandsTest, AFailedSaveLosesNothing) {
    std::ofstream(Path("keep.fxpvlth")) << "old";
    std::ostringstream out;
    EXPECT_THROW(SavePreset(module_.library(),
                            {"7", Path("keep.fxpvlth"), "", {"no such parameter=1"}}, out),
                 HostError);
    EXPECT_THROW(SavePreset(module_.library(), {"7", Path(std::string(1100, 'x')), "", {}}, out),
                 HostError);
    EXPECT_THROW(
        SavePreset(module_.library(), {"7", Path("made/" + std::string(300, 'x')), "", {}}, out),
        HostError);
    EXPECT_THROW(SavePreset(module_.library(), {"7", Path("keep.fxpvlth/x.fxpvlth"), "", {}}, out),
                 HostError);
    EXPECT_EQ(Text(Path("keep.fxpvlth")), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// The saver writes where the host tells it, and whatever it leaves there, after a save or a
// failure, goes with the save: nothing stays in the temporary folder, nor beside the preset file.
TEST_F(PresetCommandsTest, ASaveLeavesNothingInTheTemporaryFolder) {
    test::FakePresetSaver saver;
    test::FakeLibrary library;
    library.presetSaver = &saver;
    struct Case {
        int answer;
        std::string text; // the preset file's afterwards
    };
    const Case cases[] = {
        {0, test::FakePresetSaver::kText},
        {1, "old"}, // the saver failed and left its temporary file behind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("the saver answers " + std::to_string(c.answer));
        const test::PrivateTemporaryFolder temporary(dir_ / "tmp");
        std::ofstream(Path("keep.fxpunka")) << "old";
        saver.answer = c.answer;
        std::ostringstream out;
        try {
            SavePreset(library, {"Fake Wipe", Path("keep.fxpunka"), "", {}}, out);
            EXPECT_EQ(c.answer, 0) << "saved";
        } catch (const HostError& error) {
            EXPECT_NE(c.answer, 0) << error.what();
        }
        EXPECT_EQ(temporary.Contents(), std::vector<std::string>{});
        EXPECT_EQ(Text(Path("keep.fxpunka")), c.text);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2)
            << "the preset file and the temporary folder";
    }
}

// The saver's file is read back whole or the save fails: a read that fails half way must not
// put an empty or short preset over the user's file and call it saved.
TEST_F(PresetCommandsTest, AScratchFileThatCannotBeReadSavesNothing) {
    test::FakePresetSaver saver;
    saver.readFails = true;
    test::FakeLibrary library;
    library.presetSaver = &saver;
    const test::PrivateTemporaryFolder temporary(dir_ / "tmp");
    std::ofstream(Path("keep.fxpunka")) << "old";
    std::ostringstream out;
    try {
        SavePreset(library, {"Fake Wipe", Path("keep.fxpunka"), "", {}}, out);
        ADD_FAILURE() << "saved: " << out.str();
    } catch (const HostError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("preset not saved: cannot read back the module's scratch file", 0),
                  0)
            << message;
        EXPECT_NE(message.find(std::strerror(EIO)), std::string::npos) << message;
    }
    EXPECT_EQ(Text(Path("keep.fxpunka")), "old");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(temporary.Contents(), std::vector<std::string>{});
}

// Nor does a preset file whose read fails pass the check of its texts as if it held nothing
// wrong: the failure is a refusal naming the file and the reason.
TEST_F(PresetCommandsTest, APresetFileThatCannotBeReadIsRefusedWithTheReason) {
    fs::create_symlink("/proc/self/mem", Path("failing"));
    try {
        CheckPresetFileText(Describe(kCarpet), Path("failing"));
        ADD_FAILURE() << "passed";
    } catch (const HostError& error) {
        EXPECT_EQ(std::string(error.what()), "preset file \"" + Path("failing") +
                                                 "\" could not be read: " + std::strerror(EIO));
    }
}

// As render makes the folders of its outputs, a preset save makes the preset file's.
TEST_F(PresetCommandsTest, SavingIntoAMissingFolderMakesIt) {
    std::ostringstream out;
    SavePreset(module_.library(), {"7", Path("new/deeper/c.fxpvlth"), "", {}}, out);
    EXPECT_EQ(
        LoadPresetFile(module_.library(), kCarpet, Describe(kCarpet), Path("new/deeper/c.fxpvlth"))
            .size(),
        Describe(kCarpet).params.size());
}

// A whole number given to a count comes back from a preset file as itself. The file keeps six
// decimals of the raw value, so a raw value on the lower edge of the count's step could read
// back just below it and lose one (12 of 3D Louvers' slices came back as 11).
TEST_F(PresetCommandsTest, EveryCountComesBackFromAPresetFileAsItself) {
    std::ostringstream out;
    int counts = 0;
    const EffectCatalog catalog(module_.library());
    for (const EffectEntry& entry : catalog.entries()) {
        const EffectDescription effect = Describe(entry.index);
        const std::string file =
            Path("count." + PresetExtension(module_.library().GetName(), entry.index));
        for (const ParamDesc& param : effect.params) {
            if (param.type != ParamType::Float || param.continuous) {
                continue;
            }
            const auto lo = static_cast<int>(param.displayMin);
            const auto hi = static_cast<int>(param.displayMax);
            for (int n = lo; n <= hi; ++n) {
                SCOPED_TRACE(effect.name + ", parameter " + std::to_string(param.index) + " = " +
                             std::to_string(n));
                const std::string assignment =
                    std::to_string(param.index) + "=" + std::to_string(n);
                SavePreset(module_.library(), {entry.name, file, "", {assignment}}, out);
                HostParams given(effect);
                given.Set(assignment);
                const std::vector<ParamValue> loaded =
                    LoadPresetFile(module_.library(), entry.index, effect, file);
                const auto slot = static_cast<size_t>(param.index);
                EXPECT_EQ(FormatParamValue(param, loaded[slot]), std::to_string(n));
                EXPECT_EQ(FormatParamValue(param, given.values()[slot]), std::to_string(n));
                EXPECT_TRUE(Render(entry.index, loaded).pixels ==
                            Render(entry.index, given.values()).pixels)
                    << "the loaded count draws another frame";
                ++counts;
            }
        }
    }
    EXPECT_GT(counts, 0) << "the module offers counts";
}

// The file with its index-th parameter element replaced by `element`.
std::string WithParameter(std::string text, int index, const std::string& element) {
    size_t start = 0;
    for (int i = 0; i <= index; ++i) {
        start = text.find("<parameter ", i == 0 ? 0 : start + 1);
    }
    const size_t end = text.find("/>", start) + 2;
    return text.replace(start, end - start, element);
}

// The file format reads numbers as atoi and atof do, so a preset file can carry values that
// no setting gives, and texts that are no number at all, which the module reads as 0. The host
// refuses both as --set would, naming the parameter by the index describe lists and its name.
TEST_F(PresetCommandsTest, ValuesAndTextsNoSettingGivesAreRefusedNamingThem) {
    constexpr int kBoxFold = 0;  // 速率, 深度, 倾斜 (a point), 反相, 背景
    constexpr int kPageTurn = 8; // 削边缘 (four choices), 削背面, 反相, 雾, 发光
    std::ostringstream out;
    SavePreset(module_.library(), {"0", Path("box.fxpvlta"), "", {}}, out);
    SavePreset(module_.library(), {"8", Path("page.fxpvlti"), "", {}}, out);
    const std::string box = Text(Path("box.fxpvlta"));
    const std::string page = Text(Path("page.fxpvlti"));
    const auto pageWith = [&](int index, const std::string& element) {
        return WithParameter(page, index, element);
    };
    const auto boxWith = [&](int index, const std::string& element) {
        return WithParameter(box, index, element);
    };
    struct Case {
        int effect;
        std::string text;
        std::string message; // empty: loads
    };
    const Case cases[] = {
        // Values outside their parameters.
        {kPageTurn, pageWith(0, R"(<parameter type="1" value="7" />)"),
         "parameter 0 \"削边缘\": 7 is not one of its choices (0 \"左\", 1 \"右\", 2 \"底部\", 3 "
         "\"Top\")"},
        {kPageTurn, pageWith(0, R"(<parameter type="1" value="-1" />)"),
         "parameter 0 \"削边缘\": -1 is not one of its choices"},
        {kPageTurn, pageWith(3, R"(<parameter type="2" value="nan" />)"),
         "parameter 3 \"雾\": nan lies outside 0..1 (0..100 as displayed)"},
        {kPageTurn, pageWith(3, R"(<parameter type="2" value="-1e30" />)"),
         "parameter 3 \"雾\": -1e+30 lies outside 0..1"},
        {kPageTurn, pageWith(4, R"(<parameter type="2" value="5" />)"),
         "parameter 4 \"发光\": 5 lies outside 0..1 (0..100 as displayed)"},
        {kPageTurn, pageWith(4, R"(<parameter type="2" value="1e39" />)"),
         "parameter 4 \"发光\": inf lies outside 0..1"},
        {kBoxFold, boxWith(2, R"(<parameter type="0" x="0.5" y="1.5" />)"),
         "parameter 2 \"倾斜\": 0.5,1.5 lies outside 0..1"},
        // Texts that are no number, or no whole number where the type takes one.
        {kPageTurn, pageWith(3, R"(<parameter type="2" value="abc" />)"),
         "parameter 3 \"雾\": value=\"abc\" is not a number"},
        {kPageTurn, pageWith(3, R"(<parameter type="2" value="" />)"),
         "parameter 3 \"雾\": value=\"\" is not a number"},
        {kPageTurn, pageWith(4, R"(<parameter type="2" value="0.5abc" />)"),
         "parameter 4 \"发光\": value=\"0.5abc\" is not a number"},
        {kPageTurn, pageWith(4, R"(<parameter type="2" value="0.5 0.6" />)"),
         "parameter 4 \"发光\": value=\"0.5 0.6\" is not a number"},
        {kPageTurn, pageWith(4, R"(<parameter type="2" />)"),
         "parameter 4 \"发光\": its value attribute is missing"},
        {kPageTurn, pageWith(0, R"(<parameter type="1" value="1.5" />)"),
         "parameter 0 \"削边缘\": value=\"1.5\" is not a whole number in int's range"},
        {kPageTurn, pageWith(0, R"(<parameter type="1" value="4294967297" />)"),
         "parameter 0 \"削边缘\": value=\"4294967297\" is not a whole number in int's range"},
        {kPageTurn, pageWith(1, R"(<parameter type="4" value="true" />)"),
         "parameter 1 \"削背面\": value=\"true\" is not a whole number in int's range"},
        {kPageTurn, pageWith(2, R"(<parameter type="4" />)"),
         "parameter 2 \"反相\": its value attribute is missing"},
        {kBoxFold, boxWith(2, R"(<parameter type="0" y="0.5" />)"),
         "parameter 2 \"倾斜\": its x attribute is missing"},
        {kBoxFold, boxWith(2, R"(<parameter type="0" x="0.5" y="north" />)"),
         "parameter 2 \"倾斜\": y=\"north\" is not a number"},
        // The module counts every sibling element after the first parameter, whatever its name.
        {kPageTurn, pageWith(3, R"(<fog type="2" value="thick" />)"),
         "parameter 3 \"雾\": value=\"thick\" is not a number"},
        // A line end in the text is shown escaped: the message stays one line.
        {kPageTurn, pageWith(3, R"(<parameter type="2" value="0.5&#x0A;1" />)"),
         "parameter 3 \"雾\": value=\"0.5\\x0A1\" is not a number"},
        // The edges of every domain load, and so do numbers in any form atof and atoi read.
        {kPageTurn,
         WithParameter(pageWith(0, R"(<parameter type="1" value="3" />)"), 3,
                       R"(<parameter type="2" value="1" />)"),
         ""},
        {kBoxFold, boxWith(2, R"(<parameter type="0" x="0" y="1" />)"), ""},
        {kPageTurn,
         WithParameter(pageWith(0, R"(<parameter type="1" value=" +2 " />)"), 3,
                       "<parameter type=\"2\" value=\" 5E-1\t\" />"),
         ""},
        {kBoxFold, boxWith(2, R"(<parameter type="0" x=".25" y="-0" />)"), ""},
    };
    for (const Case& c : cases) {
        const std::string message = LoadRefusal(c.effect, c.text);
        if (c.message.empty()) {
            EXPECT_EQ(message, "") << c.text;
        } else {
            EXPECT_EQ(message.rfind("preset file \"" + Path("edited") + "\": " + c.message, 0), 0)
                << message;
        }
    }
}

// The module reads a Bool's every whole number but 0 as on; the host takes only the 0 and 1
// that --set gives, and refuses the rest as it refuses other values no setting gives.
TEST_F(PresetCommandsTest, ABoolOtherThan0Or1IsRefusedNamingIt) {
    constexpr int kPageTurn = 8; // 削背面 and 反相 are Bools
    std::ostringstream out;
    SavePreset(module_.library(), {"8", Path("page.fxpvlti"), "", {}}, out);
    const std::string page = Text(Path("page.fxpvlti"));
    const EffectDescription pageTurn = Describe(kPageTurn);
    struct Case {
        int parameter;
        std::string value;
        int flag;            // the value loaded, when it loads
        std::string refusal; // empty: loads
    };
    const Case cases[] = {
        {1, "0", 0, ""},
        {1, "1", 1, ""},
        {2, " +1 ", 1, ""},
        {2, "00", 0, ""},
        {1, "2", 0, "parameter 1 \"削背面\": 2 is not 0 or 1"},
        {2, "-7", 0, "parameter 2 \"反相\": -7 is not 0 or 1"},
        {1, "255", 0, "parameter 1 \"削背面\": 255 is not 0 or 1"},
        {2, "-1", 0, "parameter 2 \"反相\": -1 is not 0 or 1"},
        {2, "256", 0, "parameter 2 \"反相\": 256 is not 0 or 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.parameter) + " value=\"" + c.value + "\"");
        const std::string edited =
            WithParameter(page, c.parameter, "<parameter type=\"4\" value=\"" + c.value + "\" />");
        if (!c.refusal.empty()) {
            EXPECT_EQ(LoadRefusal(kPageTurn, edited),
                      "preset file \"" + Path("edited") + "\": " + c.refusal);
            continue;
        }
        std::ofstream(Path("edited"), std::ios::binary) << edited;
        const std::vector<ParamValue> values =
            LoadPresetFile(module_.library(), kPageTurn, pageTurn, Path("edited"));
        EXPECT_EQ(values[static_cast<size_t>(c.parameter)].flag, c.flag);
    }
}

// The module's reader refuses a file over its size limit with a message that gives no reason;
// the host names the size and the limit, which is the module's own.
TEST_F(PresetCommandsTest, AFileOverTheReadersLimitIsRefusedNamingTheLimit) {
    static_assert(kMaxPresetFileBytes == kMaxXmlFileBytes);
    std::ostringstream out;
    SavePreset(module_.library(), {"7", Path("c.fxpvlth"), "", {}}, out);
    const std::string carpet = Text(Path("c.fxpvlth"));
    // Blanks after the root element leave the document as it was: only its length is wrong.
    const std::string padded = carpet + std::string(kMaxPresetFileBytes + 1 - carpet.size(), ' ');
    const std::string limit = std::to_string(kMaxPresetFileBytes);
    EXPECT_EQ(LoadRefusal(kCarpet, padded),
              "preset file \"" + Path("edited") + "\": " + std::to_string(padded.size()) +
                  " bytes, more than the " + limit + " a preset file may hold");
    // At the limit, the same document loads.
    EXPECT_EQ(LoadRefusal(kCarpet, padded.substr(0, kMaxPresetFileBytes)), "");
    // A file within the limit that the reader refuses for what it holds says nothing of sizes.
    EXPECT_EQ(LoadRefusal(kCarpet, "\x01\x02 not xml"),
              "preset file \"" + Path("edited") + "\" could not be loaded");
}

// "Another effect" only for a file that names one; a file of this effect whose parameters
// differ says how.
TEST_F(PresetCommandsTest, ARefusalSaysHowTheFileDiffers) {
    std::ostringstream out;
    SavePreset(module_.library(), {"7", Path("c.fxpvlth"), "", {}}, out);
    const std::string carpet = Text(Path("c.fxpvlth"));
    const size_t last = carpet.rfind("    <parameter ");
    const size_t lineEnd = carpet.find("\r\n", last) + 2;
    const std::string lastLine = carpet.substr(last, lineEnd - last);
    const int count = static_cast<int>(Describe(kCarpet).params.size());
    const std::string n = std::to_string(count);
    struct Case {
        int effect;
        std::string text;
        std::string message; // after the file's quoted name
    };
    const Case cases[] = {
        {0, carpet, " belongs to another effect: \"3D Magic Carpet\", not \"3D Box Fold\""},
        {kCarpet, std::string(carpet).erase(last, lastLine.size()),
         " lacks parameter " + std::to_string(count - 1) + " \"" +
             Describe(kCarpet).params.back().name + "\": it holds " + std::to_string(count - 1) +
             " of 3D Magic Carpet's " + n},
        {kCarpet, std::string(carpet).insert(lineEnd, lastLine),
         " holds " + std::to_string(count + 1) + " parameters, 1 more than 3D Magic Carpet's " + n},
        {kCarpet, WithParameter(carpet, 0, R"(<parameter type="3" value="1" />)"),
         ": parameter 0 \"" + Describe(kCarpet).params[0].name +
             "\" is of type int there but float in 3D Magic Carpet"},
    };
    for (const Case& c : cases) {
        const std::string message = LoadRefusal(c.effect, c.text);
        EXPECT_EQ(message, "preset file \"" + Path("edited") + "\"" + c.message);
    }
}

} // namespace
} // namespace veltrane::host
