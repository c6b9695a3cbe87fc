/*
 * Tests PresetFile, which reads and writes preset records as XML: a Preset root with Name,
 * LibraryName and EffectName attributes and one parameter child per entry, holding type and value.
 * Written files must equal the fixtures byte for byte, and fixtures must read back as their
 * records, also behind a UTF-8 byte-order mark. Reading accepts other well-formed spellings, turns
 * entity and character references into single bytes, cuts names at 259 bytes and keeps at most 100
 * entries. Read returns true only when at least one entry was read, and it leaves the record
 * untouched unless a Preset root was found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "presets/PresetFile.h"
#include "presets/PresetTestFiles.h"

namespace veltrane {
namespace {

using test::FixturePath;
using test::FloatEntry;
using test::NamedRecord;
using test::ReadBytes;
using test::SameRecord;
using test::TempFolder;
using test::WriteBytes;

constexpr const char* kLibrary = "Quorvel 3D Veltrane";

// Sets the raw words of the value, which the typed views such as number, index and flag share.
PresetEntry Entry(ParamType type, uint32_t word0, uint32_t word1 = 0) {
    PresetEntry entry{};
    entry.type = static_cast<int32_t>(type);
    entry.value.words[0] = word0;
    entry.value.words[1] = word1;
    return entry;
}

// Two float entries, 0.0 and 0.6; the fixture file holds these as printed decimals.
PresetRecord TwoFloatTwist() {
    PresetRecord record = NamedRecord("Slow", kLibrary, "3D Twist");
    record.entries[0] = FloatEntry(0.0f);
    record.entries[1] = FloatEntry(0.6f);
    record.count = 2;
    return record;
}

// Every type, a name that needs every kind of escape (the GB2312 bytes of "翻转" among
// them), a Bool byte of 7 and a type the module does not know.
PresetRecord EveryType() {
    PresetRecord record = NamedRecord("A&B \"q\" <\xB7\xAD\xD7\xAA>", kLibrary, "it's");
    record.entries[0].type = static_cast<int32_t>(ParamType::Point);
    record.entries[0].value.point = {0.5f, 0.25f};
    record.entries[1] = Entry(ParamType::Choice, 3);
    record.entries[2] = FloatEntry(0.655f);
    // The word holds -7 in two's complement, which must come back as -7.
    record.entries[3] = Entry(ParamType::Int, static_cast<uint32_t>(-7));
    record.entries[4] = Entry(ParamType::Bool, 7);
    // A type the module does not know is written and read back unchanged.
    record.entries[5].type = 9;
    record.count = 6;
    return record;
}

// No entries, so Read of its fixture returns false, yet the names are still read.
PresetRecord NoEntries() {
    return NamedRecord("Empty", kLibrary, "3D Twist");
}

// readsEntries is what Read returns for the fixture, true only when it holds at least one
// parameter.
struct FileCase {
    const char* file;
    PresetRecord (*record)();
    bool readsEntries;
};

class PresetFileForm : public ::testing::TestWithParam<FileCase> {};

// The written bytes are the fixture's bytes, and the fixture reads back as the record.
TEST_P(PresetFileForm, WritesAndReadsTheFixtureByteForByte) {
    const FileCase& c = GetParam();
    TempFolder folder;
    const PresetRecord record = c.record();
    ASSERT_TRUE(PresetFile().Write(folder.Path(c.file).c_str(), &record));
    EXPECT_EQ(ReadBytes(folder.Path(c.file)), ReadBytes(FixturePath(c.file)));

    // Set to other names first, so SameRecord proves that all three names came from the file.
    PresetRecord read = NamedRecord("x", "y", "z");
    EXPECT_EQ(PresetFile().Read(FixturePath(c.file).c_str(), &read), c.readsEntries);
    EXPECT_TRUE(SameRecord(read, record));

    // As an editor saves it as UTF-8 "with BOM": the same record.
    const std::string marked = folder.Path(std::string("marked_") + c.file);
    // The marked copy is made from the fixture, so the reading check does not depend on the
    // writer.
    WriteBytes(marked, "\xEF\xBB\xBF" + ReadBytes(FixturePath(c.file)));
    PresetRecord readMarked = NamedRecord("x", "y", "z");
    EXPECT_EQ(PresetFile().Read(marked.c_str(), &readMarked), c.readsEntries);
    EXPECT_TRUE(SameRecord(readMarked, record));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PresetFileForm,
                         ::testing::Values(FileCase{"twist_two_floats.fxpvltm", TwoFloatTwist,
                                                    true},
                                           FileCase{"every_type.fxpvlta", EveryType, true},
                                           FileCase{"no_entries.fxpvltm", NoEntries, false}));

// 0.655 has no exact float; the file holds six decimals and the reader returns the nearest float,
// which equals 0.655f. The Bool byte 7 from EveryType reads back as 1.
TEST(PresetFile, ReadsBackTheNearestFloatAndOneForAnyBoolByte) {
    PresetRecord read = NamedRecord("", "", "");
    ASSERT_TRUE(PresetFile().Read(FixturePath("every_type.fxpvlta").c_str(), &read));
    EXPECT_EQ(read.entries[2].value.number, 0.655f);
    EXPECT_EQ(read.entries[4].value.flag, 1);
    EXPECT_STREQ(read.name, "A&B \"q\" <\xB7\xAD\xD7\xAA>");
    EXPECT_EQ(read.entries[5].type, 9);
}

// What a reader accepts beyond the form the module writes.
TEST(PresetFile, ReadsOtherWellFormedSpellings) {
    struct Case {
        const char* what;
        std::string text;
        PresetEntry expected;
    } cases[] = {
        {"LF line ends, single quotes",
         "<?xml version='1.0'?>\n<Preset Name='n'>\n<parameter type='1' value='4'/>\n</Preset>\n",
         Entry(ParamType::Choice, 4)},
        {"lone CR line ends",
         "<Preset Name=\"n\">\r<parameter type=\"3\" value=\"12\"/>\r</Preset>",
         Entry(ParamType::Int, 12)},
        {"no declaration, atoi of junk",
         "<Preset Name=\"n\"><parameter type=\"1\" value=\"x9\"/></Preset>",
         Entry(ParamType::Choice, 0)},
        {"atoi stops at the first non-digit",
         "<Preset Name=\"n\"><parameter type=\"1xyz\" value=\"12abc\"/></Preset>",
         Entry(ParamType::Choice, 12)},
        {"Bool of -3", "<Preset Name=\"n\"><parameter type=\"4\" value=\"-3\"/></Preset>",
         Entry(ParamType::Bool, 1)},
        {"missing value reads as 0", "<Preset Name=\"n\"><parameter type=\"2\"/></Preset>",
         Entry(ParamType::Float, 0)},
        {"byte-order mark before the declaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<Preset Name=\"n\">\r\n"
         "<parameter type=\"3\" value=\"5\"/>\r\n</Preset>\r\n",
         Entry(ParamType::Int, 5)},
        {"byte-order mark, blank line, declaration",
         "\xEF\xBB\xBF\n<?xml version='1.0'?><Preset Name='n'><parameter type='1' value='2'/>"
         "</Preset>",
         Entry(ParamType::Choice, 2)},
        {"byte-order mark right before the root",
         "\xEF\xBB\xBF<Preset Name=\"n\"><parameter type=\"3\" value=\"7\"/></Preset>",
         Entry(ParamType::Int, 7)},
    };
    // ReadText parses from memory with the given length, so embedded bytes such as the byte-order
    // mark are all seen.
    for (const Case& c : cases) {
        PresetRecord read = NamedRecord("", "", "");
        ASSERT_TRUE(PresetFile().ReadText(c.text.data(), c.text.size(), &read)) << c.what;
        EXPECT_STREQ(read.name, "n") << c.what;
        EXPECT_EQ(read.count, 1) << c.what;
        // Only entry 0 is set from the case, so the comparison checks that entry alone.
        PresetRecord expected = read;
        expected.entries[0] = c.expected;
        EXPECT_TRUE(SameRecord(read, expected)) << c.what;
    }
}

// A character reference becomes one byte of that value, not its UTF-8 encoding, and raw bytes
// above 0x7F pass through as they are.
TEST(PresetFile, TurnsEntitiesAndCharacterReferencesBackIntoBytes) {
    const std::string text = "<Preset Name=\"&lt;&amp;&gt;&quot;&apos;&#xB7;&#xad;&#x41;\" "
                             "LibraryName='\xB7\xAD raw' EffectName=\"e\">"
                             "<parameter type=\"2\" value=\"0.5\"/></Preset>";
    // A byte-order mark makes no UTF-8 of the file: a reference is still one byte.
    for (const std::string& file : {text, "\xEF\xBB\xBF" + text}) {
        PresetRecord read = NamedRecord("", "", "");
        ASSERT_TRUE(PresetFile().ReadText(file.data(), file.size(), &read));
        EXPECT_STREQ(read.name, "<&>\"'\xB7\xAD"
                                "A");
        EXPECT_STREQ(read.libraryName, "\xB7\xAD raw");
    }
}

// Found by fuzzing: a name holding text shaped like a character reference came back as the
// byte it spells.
TEST(PresetFile, NamesHoldingReferenceTextReadBackAsWritten) {
    TempFolder folder;
    // The writer must escape '&', so text shaped like a reference reads back as that text and not
    // as the byte it spells.
    PresetRecord record = NamedRecord("&#x41; &#xB7;&#x4e2d; &amp;", kLibrary, "&#x3C;e&#x3E;");
    record.entries[0] = FloatEntry(0.5f);
    record.count = 1;
    ASSERT_TRUE(PresetFile().Write(folder.Path("p").c_str(), &record));
    PresetRecord read = NamedRecord("", "", "");
    ASSERT_TRUE(PresetFile().Read(folder.Path("p").c_str(), &read));
    EXPECT_STREQ(read.name, record.name);
    EXPECT_STREQ(read.effectName, record.effectName);
}

// The name fields are 260 bytes: 259 are kept and the last holds the terminator. LibraryName is
// absent from the file, so the loader's value remains.
TEST(PresetFile, NamesAreCutAt259BytesAndAbsentOnesLeftAsTheyWere) {
    const std::string name(300, 'n');
    const std::string text = "<Preset Name=\"" + name +
                             "\" EffectName=\"e\">"
                             "<parameter type=\"2\" value=\"1\"/></Preset>";
    PresetRecord read = NamedRecord("old", "library set by the loader", "old effect");
    ASSERT_TRUE(PresetFile().ReadText(text.data(), text.size(), &read));
    EXPECT_EQ(std::string(read.name), name.substr(0, 259));
    EXPECT_STREQ(read.libraryName, "library set by the loader");
    EXPECT_STREQ(read.effectName, "e");
}

// Of 120 parameters the first 100 are kept in order, so entry 99 holds the value 99.
TEST(PresetFile, KeepsTheFirstHundredOfManyParameters) {
    std::string text = "<Preset Name=\"n\">";
    for (int i = 0; i < 120; ++i) {
        text += "<parameter type=\"1\" value=\"" + std::to_string(i) + "\"/>";
    }
    text += "</Preset>";
    PresetRecord read = NamedRecord("", "", "");
    ASSERT_TRUE(PresetFile().ReadText(text.data(), text.size(), &read));
    EXPECT_EQ(read.count, 100);
    EXPECT_EQ(read.entries[99].value.index, 99);
}

// Elements before the first parameter are skipped; after it, every element sibling is an entry
// whatever its name, while comments and text are not. An element without attributes reads as type
// 0 with zero words.
TEST(PresetFile, TakesEverySiblingAfterTheFirstParameterWhateverItsName) {
    const std::string text =
        "<Preset Name=\"n\"><skipped type=\"1\"/><!-- c -->"
        "<parameter type=\"1\" value=\"2\"/>text<other type=\"4\" value=\"1\"/>"
        "<nameless/></Preset>";
    PresetRecord read = NamedRecord("", "", "");
    ASSERT_TRUE(PresetFile().ReadText(text.data(), text.size(), &read));
    ASSERT_EQ(read.count, 3);
    EXPECT_EQ(read.entries[0].value.index, 2);
    EXPECT_EQ(read.entries[1].type, 4);
    EXPECT_EQ(read.entries[1].value.flag, 1);
    EXPECT_EQ(read.entries[2].type, 0); // no "type": a Point of 0, 0
    EXPECT_EQ(read.entries[2].value.words[0], 0u);
}

// Count 1000 writes only 100 entries; -5 writes none, so Read then returns false and the count
// reads as 0.
TEST(PresetFile, WritesAtMostAHundredEntriesAndNoneForANegativeCount) {
    TempFolder folder;
    PresetRecord record = NamedRecord("n", kLibrary, "3D Twist");
    for (PresetEntry& entry : record.entries) {
        entry = FloatEntry(0.25f);
    }
    for (int32_t count : {1000, -5}) {
        record.count = count;
        ASSERT_TRUE(PresetFile().Write(folder.Path("p").c_str(), &record));
        PresetRecord read = NamedRecord("", "", "");
        EXPECT_EQ(PresetFile().Read(folder.Path("p").c_str(), &read), count > 0);
        EXPECT_EQ(read.count, count > 0 ? 100 : 0);
    }
}

// A host may fill a name field to the brim with no terminator: the writer stops at the
// field's end instead of running on into the next one.
TEST(PresetFile, WritesAFullFieldWithoutReadingPastIt) {
    // The 260-byte name is all 'a' with no NUL; the file must hold exactly 260 of them before the
    // closing quote.
    TempFolder folder;
    PresetRecord record = TwoFloatTwist();
    std::memset(record.name, 'a', sizeof record.name);
    ASSERT_TRUE(PresetFile().Write(folder.Path("p").c_str(), &record));
    const std::string bytes = ReadBytes(folder.Path("p"));
    EXPECT_NE(bytes.find("Name=\"" + std::string(260, 'a') + "\" LibraryName="), std::string::npos);
}

TEST(PresetFile, WriteFailsForNoRecordAndForFilesItCannotWrite) {
    TempFolder folder;
    const PresetRecord record = TwoFloatTwist();
    // A null record fails before any file is created.
    EXPECT_FALSE(PresetFile().Write(folder.Path("p").c_str(), nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("p")));
    EXPECT_FALSE(PresetFile().Write(folder.Path("missing/p").c_str(), &record));
    EXPECT_FALSE(PresetFile().Write(folder.Path("").c_str(), &record)); // a folder
    EXPECT_FALSE(PresetFile().Write(nullptr, &record));
    // Opened, but the disk is full: the failure is reported, not hidden.
    if (std::filesystem::exists("/dev/full")) {
        // The device opens but every write fails for lack of space.
        EXPECT_FALSE(PresetFile().Write("/dev/full", &record));
    }
}

// Hostile or broken files: nothing crashes, nothing is written outside the record, and
// the record is touched only when a "Preset" root was found.
TEST(PresetFile, SurvivesFilesThatAreNotPresets) {
    // Ten thousand open elements with no end tags.
    std::string nested;
    for (int i = 0; i < 10000; ++i) {
        nested += "<a>";
    }
    std::string tenThousand = "<Preset Name=\"n\">";
    for (int i = 0; i < 10000; ++i) {
        tenThousand += "<parameter type=\"2\" value=\"0.5\"/>";
    }
    tenThousand += "</Preset>";
    std::string junk;
    for (int i = 0; i < 4096; ++i) {
        // 4096 bytes of a fixed, repeatable pattern that is not text.
        junk += static_cast<char>((i * 7919 + 13) & 0xFF);
    }
    // A name of 1 MiB, which must be cut to 259 bytes without overrunning the field.
    const std::string huge = "<Preset Name=\"" + std::string(1 << 20, 'h') +
                             "\"><parameter type=\"2\" value=\"0.5\"/></Preset>";
    const std::string valid = ReadBytes(FixturePath("twist_two_floats.fxpvltm"));
    struct Case {
        const char* what;
        std::string text;
        bool reads;   // at least one entry
        bool touches; // the record changes
        int count;
    } cases[] = {
        {"empty", "", false, false, 0},
        {"not XML", "just some words", false, false, 0},
        {"another root", "<Other><parameter type=\"2\"/></Other>", false, false, 0},
        {"truncated inside the root", valid.substr(0, valid.size() / 2), false, false, 0},
        {"truncated end tag", valid.substr(0, valid.size() - 4), false, false, 0},
        {"binary junk", junk, false, false, 0},
        {"10,000 nested elements", nested, false, false, 0},
        {"10,000 parameters", tenThousand, true, true, 100},
        {"1 MB name", huge, true, true, 1},
        {"root without parameters", "<Preset Name=\"n\"/>", false, true, 0},
        {"NUL inside", std::string("<Preset Name=\"n\">\0<parameter/>", 30), false, false, 0},
        // A byte-order mark counts only as the file's very first bytes.
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + valid, false, false, 0},
        {"byte-order mark after a blank", " \xEF\xBB\xBF" + valid, false, false, 0},
        {"byte-order mark cut short", "\xEF\xBB" + valid, false, false, 0},
        {"byte-order mark inside the root", "<Preset Name=\"n\">\xEF\xBB\xBF<parameter/></Preset>",
         true, true, 1},
        {"nothing but a byte-order mark", "\xEF\xBB\xBF", false, false, 0},
    };
    for (const Case& c : cases) {
        // The record sits between two guard bands that must come out unchanged.
        struct Guarded {
            unsigned char before[64];
            PresetRecord record;
            unsigned char after[64];
        } guarded;
        // The whole block is filled with 0x5A so that any write, inside or outside the record,
        // shows up in the comparisons below.
        std::memset(&guarded, 0x5A, sizeof guarded);
        const Guarded original = guarded;
        EXPECT_EQ(PresetFile().ReadText(c.text.data(), c.text.size(), &guarded.record), c.reads)
            << c.what;
        EXPECT_EQ(std::memcmp(guarded.before, original.before, 64), 0) << c.what;
        EXPECT_EQ(std::memcmp(guarded.after, original.after, 64), 0) << c.what;
        // A record counts as touched when any of its bytes differs from the fill.
        const bool touched =
            std::memcmp(&guarded.record, &original.record, sizeof(PresetRecord)) != 0;
        EXPECT_EQ(touched, c.touches) << c.what;
        if (c.touches) {
            EXPECT_EQ(guarded.record.count, c.count) << c.what;
            // A touched name field is terminated in its last byte even when the file's name is
            // longer.
            EXPECT_EQ(guarded.record.name[259], '\0') << c.what;
        }
    }
}

// A device opens and may even read (as nothing, or forever): only a regular file is a
// preset file.
#ifdef _WIN32
constexpr const char* kDevice = "NUL";
#else
// The null device exists on every Unix and can be opened, though it is no regular file.
constexpr const char* kDevice = "/dev/null";
#endif

// A missing file, a folder and a device all fail and leave the record byte for byte as it was; a
// null record or a null path fails too.
TEST(PresetFile, ReadFailsWithoutTouchingTheRecordForMissingFilesFoldersAndDevices) {
    TempFolder folder;
    const PresetRecord before = TwoFloatTwist();
    for (const std::string& path :
         {folder.Path("missing"), folder.Path(""), std::string(kDevice)}) {
        PresetRecord record = before;
        EXPECT_FALSE(PresetFile().Read(path.c_str(), &record)) << path;
        EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << path;
    }
    EXPECT_FALSE(PresetFile().Read(FixturePath("twist_two_floats.fxpvltm").c_str(), nullptr));
    EXPECT_FALSE(PresetFile().Read(nullptr, nullptr));
}

// Setters clear all 260 bytes of their field, then copy at most 259; a null name leaves the field
// all zeros. The 'x' fill shows what the setters leave alone: 0x78787878 is four 'x' bytes.
TEST(PresetRecord, SettersClearTheFieldAndCutAt259Bytes) {
    PresetRecord record;
    std::memset(&record, 'x', sizeof record);
    record.SetName(std::string(300, 'n').c_str());
    EXPECT_EQ(std::string(record.name), std::string(259, 'n'));
    record.SetLibraryName("short");
    EXPECT_STREQ(record.libraryName, "short");
    EXPECT_EQ(record.libraryName[259], '\0');
    EXPECT_EQ(record.libraryName[6], '\0'); // the rest is cleared, not left as it was
    record.SetEffectName(nullptr);
    EXPECT_EQ(std::string(record.effectName, 260), std::string(260, '\0'));
    EXPECT_EQ(record.entries[0].type, 0x78787878); // fields beyond are not touched
}

} // namespace
} // namespace veltrane
