/*
 * Tests CPresetSaver: its reference counting and QueryInterface, the static helpers that turn a
 * library name and effect index into a file extension and a dialog filter, the check of a record
 * against an effect's parameter types, and the Save and Load flow. Save and Load are driven
 * through ScriptedUserInterface, where each AnswerNextDialog queues the path the next file dialog
 * returns, a dialog with nothing queued counts as cancelled, and every dialog and message is
 * recorded for checking. Results are 0 for success or cancel, 1 for an error with its message, and
 * 2 for a warning about another effect's preset. CountingLibrary wraps each effect so every test
 * can check that no effect outlives the call that created it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "presets/CPresetSaver.h"
#include "presets/CountingLibrary.h"
#include "presets/PresetFile.h"
#include "presets/PresetTestFiles.h"
#include "support/ScriptedUserInterface.h"

namespace veltrane {
namespace {

using test::CountingLibrary;
using test::NamedRecord;
using test::SameRecord;
using test::ScriptedUserInterface;
using test::TempFolder;

// The saver's own effect in these tests, and another one whose preset it must refuse.
constexpr int kCarpet = 7; // "3D Magic Carpet", extension "fxpvlth"
constexpr int kBox = 0;    // "3D Box Fold"
// The message texts the saver shows; OnlyMessage joins them to their box titles, so the tests
// compare "Preset save error: " plus this text.
constexpr const char* kSaveError =
    "Sorry, can't save preset.\nPossible reason: access denied or disk is full.";
constexpr const char* kLoadError =
    "Sorry, can't open the preset specified.\nPossible reason: access denied or file is "
    "corrupted.";

// The record a host would fill for one effect: every parameter at its default, or at
// the value of `preset` when that is not negative.
PresetRecord HostRecord(IEffectLibrary& library, int effectIndex, int preset = -1) {
    // A defaults record is named "Defaults"; a preset's name is filled in from the effect below.
    // Library and effect names start empty, so a Save must stamp them itself.
    PresetRecord record = NamedRecord(preset >= 0 ? "" : "Defaults", "", "");
    IVideoEffect* effect = library.CreateEffect(effectIndex);
    // With effectsCreatable false the library returns null, and the record comes back with only
    // its names set and no entries filled.
    if (effect == nullptr) {
        return record;
    }
    if (preset >= 0) {
        record.SetName(effect->GetPresetName(preset));
    }
    ParamInfo info{};
    // Stops at the first index GetParamInfo refuses or at kMaxPresetEntries, so count ends as the
    // number of parameters read: an effect with 5 parameters ends with count 5, since count is set
    // to i + 1 after each entry.
    for (int i = 0; i < kMaxPresetEntries && effect->GetParamInfo(i, &info); ++i) {
        record.entries[i].type = info.type;
        record.entries[i].value = info.defaultValue;
        if (preset >= 0) {
            // A preset value that cannot be fetched fails the test, and the entry keeps its
            // default.
            EXPECT_TRUE(effect->GetPresetValue(preset, i, &record.entries[i].value));
        }
        record.count = i + 1;
    }
    // Releasing here brings library.alive back to 0, which TearDown and several tests check.
    effect->Release();
    return record;
}

class PresetSaverTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Every effect a call created is gone when it returns.
        EXPECT_EQ(library.alive, 0);
        // The fixture's own reference, taken by new, is dropped last, after the alive check.
        saver->Release();
    }

    // The one message shown, or "" when none was.
    std::string OnlyMessage() {
        if (ui.messages.empty()) {
            return "";
        }
        // A call that shows more than one message fails here, and the last one is still returned
        // for the comparison.
        EXPECT_EQ(ui.messages.size(), 1u);
        const auto& message = ui.messages.back();
        // Owned by the foreground window, never by the owner passed in; OK and warning.
        EXPECT_EQ(message.owner, ScriptedUserInterface::Foreground());
        EXPECT_EQ(message.style, 0x30u);
        // For example "Preset save error: Sorry, can't save preset...".
        return message.title + ": " + message.text;
    }

    ScriptedUserInterface ui;
    CountingLibrary library;
    TempFolder folder;
    // Starts with the single reference from new; the query test adds one and releases back to 1
    // each time.
    CPresetSaver* saver = new CPresetSaver();
    // Any distinct handle value does here: the test only compares it with the owner the dialog
    // records, and checks that messages are not owned by it.
    HWND owner = reinterpret_cast<HWND>(0x77);
};

TEST_F(PresetSaverTest, AnswersQueriesAndCountsReferences) {
    // Set to non-null first, so the E_NOINTERFACE case proves the saver clears it.
    void* out = reinterpret_cast<void*>(1);
    // A successful query adds a reference, which the following Release takes back to 1.
    EXPECT_EQ(saver->QueryInterface(IID_IPresetSaver, &out), S_OK);
    EXPECT_EQ(out, static_cast<IPresetSaver*>(saver));
    EXPECT_EQ(saver->Release(), 1u);
    EXPECT_EQ(saver->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(saver->Release(), 1u);
    EXPECT_EQ(saver->QueryInterface(IID_IVideoEffect, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // A null out pointer gives E_FAIL, not E_NOINTERFACE.
    EXPECT_EQ(saver->QueryInterface(IID_IPresetSaver, nullptr), E_FAIL);
    EXPECT_EQ(saver->AddRef(), 2u);
    EXPECT_EQ(saver->Release(), 1u);
}

// The extension is "fxp", then three letters for the library, then 'a' plus the effect index:
// index 12 gives 'm', so the first library's effect 12 has "fxpvltm". Only an exact library name
// matches; a case difference, a trailing space or an empty name gives "unk", and a null library
// gives "prs".
TEST(PresetSaverNames, BuildsTheExtensionOfEveryLibraryAndEffect) {
    struct Case {
        const char* library;
        int index;
        const char* extension;
    } cases[] = {
        {"Quorvel 3D Veltrane", 0, "fxpvlta"},
        {"Quorvel 3D Veltrane", 4, "fxpvlte"},
        {"Quorvel 3D Veltrane", 12, "fxpvltm"},
        {"Quorvel Fembry", 1, "fxpfmbb"},
        {"Quorvel Oskin", 2, "fxposkc"},
        {"Quorvel Garrow", 3, "fxpgrwd"},
        {"Quorvel Pellane", 4, "fxpplne"},
        {"Quorvel Norvik", 5, "fxpnrvf"},
        {"Quorvel Tamsel", 6, "fxptmsg"},
        {"quorvel 3D Veltrane", 0, "fxpunka"},
        {"Quorvel 3D Veltrane ", 0, "fxpunka"},
        {"", 25, "fxpunkz"},
        {nullptr, 7, "prs"},
    };
    for (const Case& c : cases) {
        char out[20];
        // Filled with 'x' so that a missing terminator makes EXPECT_STREQ fail.
        std::memset(out, 'x', sizeof out);
        CPresetSaver::BuildExtension(c.library, c.index, out);
        EXPECT_STREQ(out, c.extension) << (c.library ? c.library : "(null)");
    }
    // A null output buffer must be tolerated without a crash.
    CPresetSaver::BuildExtension("Quorvel 3D Veltrane", 0, nullptr); // nothing to write to
}

// The filter is a description, a NUL, the pattern, and a NUL, which is the double-NUL list a file
// dialog expects; BuildFilter zeroes the first 100 bytes of the buffer and writes into them.
TEST(PresetSaverNames, BuildsTheFilterInTheDialogsForm) {
    char out[260];
    std::memset(out, 'x', sizeof out);
    ASSERT_TRUE(CPresetSaver::BuildFilter("Quorvel 3D Veltrane", 12, out));
    const char expected[] = "Preset Files (*.fxpvltm)\0*.fxpvltm\0";
    // Compared as byte strings of sizeof expected, which counts the literal's implicit final NUL,
    // so both embedded terminators are checked.
    EXPECT_EQ(std::string(out, sizeof expected), std::string(expected, sizeof expected));
    EXPECT_EQ(std::string(out + sizeof expected, 100 - sizeof expected),
              std::string(100 - sizeof expected, '\0')); // the first 100 bytes are zeroed
    EXPECT_EQ(out[100], 'x');                            // and no more

    std::memset(out, 'x', sizeof out);
    // A null library makes BuildFilter return false before it writes anything.
    EXPECT_FALSE(CPresetSaver::BuildFilter(nullptr, kCarpet, out));
    EXPECT_EQ(out[0], 'x');
    EXPECT_FALSE(CPresetSaver::BuildFilter("Quorvel 3D Veltrane", kCarpet, nullptr));
}

// IsCompatible needs exactly equal library and effect names and, for each of the effect's
// parameters, an entry of the same type; extra entries are ignored, so a count above the number of
// parameters still passes.
TEST_F(PresetSaverTest, ChecksNamesAndTheTypesOfTheEffectsParameters) {
    const PresetRecord carpet = HostRecord(library, kCarpet);
    ASSERT_GT(carpet.count, 1);
    // Each case starts from the carpet defaults with both names stamped, then applies one change.
    auto with = [&](const std::function<void(PresetRecord&)>& change) {
        PresetRecord record = carpet;
        record.SetLibraryName("Quorvel 3D Veltrane");
        record.SetEffectName("3D Magic Carpet");
        change(record);
        return record;
    };
    struct Case {
        const char* what;
        PresetRecord record;
        bool compatible;
    } cases[] = {
        {"same effect", with([](PresetRecord&) {}), true},
        {"more entries than parameters",
         with([](PresetRecord& r) { r.entries[r.count++].type = 9; }), true},
        {"one entry fewer", with([](PresetRecord& r) { --r.count; }), false},
        {"one type differs", with([](PresetRecord& r) { r.entries[1].type = 3; }), false},
        {"another effect", with([](PresetRecord& r) { r.SetEffectName("3D Box Fold"); }), false},
        {"names differ in case", with([](PresetRecord& r) { r.SetEffectName("3d Magic Carpet"); }),
         false},
        {"another library", with([](PresetRecord& r) { r.SetLibraryName("Quorvel Fembry"); }),
         false},
        {"a count beyond the record's entries", with([](PresetRecord& r) { r.count = 100000; }),
         true},
    };
    // Every case must leave the library with no live effects, checked after the loop.
    for (const Case& c : cases) {
        EXPECT_EQ(CPresetSaver::IsCompatible(&library, kCarpet, &c.record), c.compatible) << c.what;
    }
    // A null record is never compatible.
    EXPECT_FALSE(CPresetSaver::IsCompatible(&library, kCarpet, nullptr));
    // Index 13 is past the effects the library creates, so there is nothing to compare with.
    EXPECT_FALSE(CPresetSaver::IsCompatible(&library, 13, &cases[0].record));
    PresetRecord none = NamedRecord("", "", "");
    // Without a library neither names nor types are checked; only the entry count decides, and a
    // record with at least one entry passes.
    EXPECT_FALSE(CPresetSaver::IsCompatible(nullptr, kCarpet, &none));
    none.count = 1;
    EXPECT_TRUE(CPresetSaver::IsCompatible(nullptr, kCarpet, &none));
    // Every effect IsCompatible created has been released again.
    EXPECT_EQ(library.alive, 0);
}

// Every row of the saver's answers, driven through the scripted dialog.
TEST_F(PresetSaverTest, AnswersEveryRowOfItsFailureTable) {
    // Written directly by PresetFile under the box effect's names, so loading it for the carpet
    // gives the warning.
    const std::string boxFile = folder.Path("box.fxpvlta");
    {
        PresetRecord box = HostRecord(library, kBox);
        box.SetLibraryName("Quorvel 3D Veltrane");
        box.SetEffectName("3D Box Fold");
        ASSERT_TRUE(PresetFile().Write(boxFile.c_str(), &box));
    }
    // A Preset root carrying both names but no parameter element, which counts as a load error.
    const std::string noParameters = folder.Path("empty.fxpvlth");
    test::WriteBytes(noParameters, "<Preset Name=\"n\" LibraryName=\"Quorvel 3D Veltrane\" "
                                   "EffectName=\"3D Magic Carpet\"/>");
    // Well-formed XML whose root is not Preset.
    const std::string notAPreset = folder.Path("other.xml");
    test::WriteBytes(notAPreset, "<Other><parameter type=\"2\"/></Other>");
    const std::string saved = folder.Path("saved.fxpvlth");
    // What an editor that saves UTF-8 "with BOM" makes of a file the module wrote.
    const std::string marked = folder.Path("marked.fxpvlth");
    {
        PresetRecord carpet = HostRecord(library, kCarpet);
        carpet.SetLibraryName("Quorvel 3D Veltrane");
        carpet.SetEffectName("3D Magic Carpet");
        ASSERT_TRUE(PresetFile().Write(marked.c_str(), &carpet));
        // The three UTF-8 byte-order-mark bytes are put in front of the file the writer made.
        test::WriteBytes(marked, "\xEF\xBB\xBF" + test::ReadBytes(marked));
    }

    const std::string saveError = std::string("Preset save error: ") + kSaveError;
    const std::string loadError = std::string("Preset load error: ") + kLoadError;
    const std::string warning = "Preset open warning: Error trying to open a 3D Box Fold preset. "
                                "This can only open 3D Magic Carpet presets. Please try again.";
    struct Row {
        const char* situation;
        bool save;
        bool nullRecord;
        const char* answer; // null: the dialog is cancelled
        bool effectsCreatable;
        int expected;
        std::string message;
    };
    // Expected result: 0 for written, loaded or cancelled, 1 for any error with its message, 2 for
    // the other-effect warning.
    const std::vector<Row> rows = {
        {"save, record null", true, true, nullptr, true, 1, saveError},
        {"save, dialog cancelled", true, false, nullptr, true, 0, ""},
        {"save, empty path", true, false, "", true, 1, saveError},
        {"save, cannot create", true, false, "/nonexistent/dir/p.fxpvlth", true, 1, saveError},
        {"save, written", true, false, "saved", true, 0, ""},
        {"load, record null", false, true, nullptr, true, 1, loadError},
        {"load, dialog cancelled", false, false, nullptr, true, 0, ""},
        {"load, empty path", false, false, "", true, 1, loadError},
        {"load, unreadable", false, false, "/nonexistent/p.fxpvlth", true, 1, loadError},
        {"load, no Preset element", false, false, "other", true, 1, loadError},
        {"load, no parameter element", false, false, "empty", true, 1, loadError},
        {"load, another effect", false, false, "box", true, 2, warning},
        {"load, another effect and no effect", false, false, "box", false, 1, loadError},
        {"load, compatible", false, false, "saved", true, 0, ""},
        {"load, compatible, byte-order mark", false, false, "marked", true, 0, ""},
    };
    for (const Row& row : rows) {
        // Dialogs and messages are cleared per row, so each row sees only its own call.
        ui.dialogs.clear();
        ui.messages.clear();
        // With effects not creatable, the other-effect row gives 1 and the load error instead of
        // the warning.
        library.effectsCreatable = row.effectsCreatable;
        // Keywords stand for the files made above; any other string is used as the path itself,
        // including "" for an empty answer.
        const std::string answer = row.answer == nullptr                 ? ""
                                   : std::string(row.answer) == "saved"  ? saved
                                   : std::string(row.answer) == "box"    ? boxFile
                                   : std::string(row.answer) == "other"  ? notAPreset
                                   : std::string(row.answer) == "empty"  ? noParameters
                                   : std::string(row.answer) == "marked" ? marked
                                                                         : row.answer;
        // Nothing is queued when the record is null, since no dialog opens to take the answer and
        // it would otherwise be left for the next row.
        if (row.answer != nullptr && !row.nullRecord) {
            ui.AnswerNextDialog(answer);
        }
        // Built after effectsCreatable is set, so in the non-creatable row HostRecord too gets no
        // effect and returns only the named record.
        PresetRecord record = HostRecord(library, kCarpet);
        PresetRecord* target = row.nullRecord ? nullptr : &record;
        const int result = row.save ? saver->Save(owner, &library, kCarpet, target)
                                    : saver->Load(owner, &library, kCarpet, target);
        EXPECT_EQ(result, row.expected) << row.situation;
        EXPECT_EQ(OnlyMessage(), row.message) << row.situation;
        EXPECT_EQ(library.alive, 0) << row.situation;
        // With no record there is nothing to save or load into: no dialog is shown.
        EXPECT_EQ(ui.dialogs.size(), row.nullRecord ? 0u : 1u) << row.situation;
    }
}

// The warning names the file's effect and the saver's, byte for byte.
TEST_F(PresetSaverTest, WarnsWithBothNamesWhenAFlipPresetIsOpenedForTheTwist) {
    // Two effect indices of the first library, with different names and parameters.
    constexpr int kFlip = 3;
    constexpr int kTwist = 12;
    PresetRecord flip = HostRecord(library, kFlip);
    ASSERT_GT(flip.count, 0);
    const std::string path = folder.Path("flip.fxpvltd");
    ui.AnswerNextDialog(path);
    // Save stamps the flip effect's names into the file, and Load compares those names with the
    // twist effect's.
    ASSERT_EQ(saver->Save(owner, &library, kFlip, &flip), 0);
    PresetRecord read = NamedRecord("", "", "");
    ui.AnswerNextDialog(path);
    // Loading the flip file for the twist effect is refused with result 2.
    EXPECT_EQ(saver->Load(owner, &library, kTwist, &read), 2);
    EXPECT_EQ(OnlyMessage(), "Preset open warning: Error trying to open a 3D Flip preset. This "
                             "can only open 3D Twist presets. Please try again.");
}

// Nothing is queued, so both dialogs are cancelled, and only the recorded dialog settings are
// checked.
TEST_F(PresetSaverTest, ShowsTheDialogOfTheEffectsExtension) {
    PresetRecord record = HostRecord(library, kCarpet);
    saver->Save(owner, &library, kCarpet, &record);
    saver->Load(owner, &library, kCarpet, &record);
    ASSERT_EQ(ui.dialogs.size(), 2u);
    // The dialog records the filter as its NUL-separated strings, here the description and the
    // pattern for the carpet extension.
    const std::vector<std::string> filter{"Preset Files (*.fxpvlth)", "*.fxpvlth"};
    const auto& save = ui.dialogs[0];
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.owner, owner);
    EXPECT_EQ(save.title, "Save Preset");
    EXPECT_EQ(save.filter, filter);
    // The default extension has no leading dot.
    EXPECT_EQ(save.defaultExtension, "fxpvlth");
    EXPECT_EQ(save.flags, 0x12u);
    const auto& load = ui.dialogs[1];
    EXPECT_FALSE(load.save);
    EXPECT_EQ(load.title, "Load Preset");
    EXPECT_EQ(load.filter, filter);
    EXPECT_EQ(load.flags, 0x81800u);
    EXPECT_TRUE(ui.messages.empty()); // both cancelled
}

// Save overwrites the caller's library and effect names with those of the library and index passed
// in, and the caller's record keeps the change.
TEST_F(PresetSaverTest, SaveStampsTheNamesAndKeepsTheHostsEntries) {
    PresetRecord record = HostRecord(library, kCarpet);
    record.SetLibraryName("stale");
    record.SetEffectName("stale");
    const std::string path = folder.Path("p.fxpvlth");
    ui.AnswerNextDialog(path);
    ASSERT_EQ(saver->Save(owner, &library, kCarpet, &record), 0);
    EXPECT_STREQ(record.libraryName, "Quorvel 3D Veltrane");
    EXPECT_STREQ(record.effectName, "3D Magic Carpet");
    PresetRecord read = NamedRecord("", "", "");
    // The file holds the stamped names and the host's unchanged entries.
    ASSERT_TRUE(PresetFile().Read(path.c_str(), &read));
    EXPECT_TRUE(SameRecord(read, record));
}

// A file name is the host's bytes: on Windows those of the ANSI code page, where 0x92 is
// a right single quote and 0x80 the euro sign in 1252. What saves under such a name loads
// back from it.
TEST_F(PresetSaverTest, LoadsWhatItSavedUnderNamesBeyondAscii) {
    const PresetRecord record = HostRecord(library, kCarpet);
    // Each name must reach the file system as the same bytes through Save's dialog answer and
    // again through Load's.
    for (const char* name : {"Harvey\x92s.fxpvlth", "\x80 price.fxpvlth", "\x92\x80\xE9.fxpvlth"}) {
        // Joined as bytes: a path object would convert the name in its own way first.
        const std::string path = folder.Path("") + name;
        PresetRecord saved = record;
        ui.AnswerNextDialog(path);
        ASSERT_EQ(saver->Save(owner, &library, kCarpet, &saved), 0) << name;
        PresetRecord read = NamedRecord("", "", "");
        ui.AnswerNextDialog(path);
        EXPECT_EQ(saver->Load(owner, &library, kCarpet, &read), 0) << name;
        EXPECT_TRUE(SameRecord(read, saved)) << name;
    }
    // Neither call shows a message for any of these names.
    EXPECT_EQ(OnlyMessage(), "");
}

// Without a library there is no filter, the extension is "prs", the host's names are
// written as they are, and any file with a parameter loads.
TEST_F(PresetSaverTest, WorksWithoutALibrary) {
    // The box effect's entries are saved under the carpet index, to show that nothing is checked
    // against an effect without a library.
    PresetRecord record = HostRecord(library, kBox);
    record.SetLibraryName("host's library");
    record.SetEffectName("host's effect");
    const std::string path = folder.Path("p.prs");
    ui.AnswerNextDialog(path);
    ASSERT_EQ(saver->Save(owner, nullptr, kCarpet, &record), 0);
    ASSERT_EQ(ui.dialogs.size(), 1u);
    // No library means no filter, and the default extension falls back to "prs".
    EXPECT_TRUE(ui.dialogs[0].filter.empty());
    EXPECT_EQ(ui.dialogs[0].defaultExtension, "prs");

    PresetRecord read = NamedRecord("", "", "");
    ui.AnswerNextDialog(path);
    // Without a library the load does no name or type check, and the host's own names come back.
    EXPECT_EQ(saver->Load(owner, nullptr, kCarpet, &read), 0);
    EXPECT_TRUE(SameRecord(read, record));
    EXPECT_TRUE(ui.messages.empty());
    // Neither Save nor Load created an effect.
    EXPECT_EQ(library.created, 1); // only the test's own HostRecord
}

// The names the loader sets stand when the file does not carry them.
TEST_F(PresetSaverTest, LoadKeepsTheLibraryAndEffectNamesAFileLacks) {
    // The file carries only a Name and parameter types; the names Load stamps into the record
    // before reading stand, because the file does not overwrite them.
    const std::string path = folder.Path("bare.fxpvlth");
    const PresetRecord carpet = HostRecord(library, kCarpet);
    std::string text = "<Preset Name=\"bare\">";
    for (int i = 0; i < carpet.count; ++i) {
        text += "<parameter type=\"" + std::to_string(carpet.entries[i].type) + "\"/>";
    }
    test::WriteBytes(path, text + "</Preset>");
    PresetRecord read = NamedRecord("", "", "");
    ui.AnswerNextDialog(path);
    EXPECT_EQ(saver->Load(owner, &library, kCarpet, &read), 0);
    EXPECT_STREQ(read.name, "bare");
    // The effect name comes from kCarpet and not from the file.
    EXPECT_STREQ(read.effectName, "3D Magic Carpet");
}

// Every effect's defaults and presets come back through a saved file: floats as the
// nearest float to their six printed decimals, everything else exactly; saving what was
// loaded writes the same bytes again.
TEST_F(PresetSaverTest, RoundTripsTheDefaultsAndEveryPresetOfEveryEffect) {
    // The writer prints six decimals, so a value may move by up to half a unit in the sixth place
    // (0.5e-6) and then to the nearest float; 1e-7 covers that last rounding.
    constexpr float kSixDecimals = 0.5e-6f + 1e-7f; // printing, then the nearest float
    int effects = 0;
    // Indices 0 to 12, the range the library's effects may occupy.
    for (int index = 0; index < 13; ++index) {
        IVideoEffect* effect = library.CreateEffect(index);
        if (effect == nullptr) {
            continue; // not registered in this build yet
        }
        ++effects;
        // -1 asks HostRecord for the defaults record; the effect's presets follow from 0.
        std::vector<int> presets{-1};
        // The effect's preset list ends at the first index without a name.
        for (int p = 0; effect->GetPresetName(p) != nullptr; ++p) {
            presets.push_back(p);
        }
        effect->Release();
        char extension[20];
        // The extension of each effect matches the dialog's default extension for that index.
        CPresetSaver::BuildExtension(library.GetName(), index, extension);
        const std::string first = folder.Path("first." + std::string(extension));
        const std::string again = folder.Path("again." + std::string(extension));
        for (int preset : presets) {
            PresetRecord record = HostRecord(library, index, preset);
            ui.AnswerNextDialog(first);
            ASSERT_EQ(saver->Save(owner, &library, index, &record), 0);
            PresetRecord read = NamedRecord("", "", "");
            ui.AnswerNextDialog(first);
            // The index and preset printed on failure name the record that failed.
            ASSERT_EQ(saver->Load(owner, &library, index, &read), 0) << index << "/" << preset;
            EXPECT_TRUE(SameRecord(read, record, kSixDecimals)) << index << "/" << preset;
            ui.AnswerNextDialog(again);
            // Saving the loaded record must give the same bytes: once a value has gone through six
            // printed decimals, printing it again returns the same text.
            ASSERT_EQ(saver->Save(owner, &library, index, &read), 0);
            EXPECT_EQ(test::ReadBytes(again), test::ReadBytes(first)) << index << "/" << preset;
        }
    }
    EXPECT_TRUE(ui.messages.empty());
    // At least two effects must have been found, or the loop proves little.
    EXPECT_GE(effects, 2);
}

} // namespace
} // namespace veltrane
