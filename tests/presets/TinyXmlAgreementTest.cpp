// Our reader beside TinyXML (Linux only): the two builds must read every preset file alike.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <string>

#include "presets/CountingLibrary.h"
#include "presets/PresetFile.h"
#include "presets/PresetTestFiles.h"
#include "presets/TinyXmlAgreement.h"
#include "presets/XmlDocument.h"
#include "presets/XmlText.h"

namespace veltrane {
namespace {

using test::Disagreement;
using test::ReadBoth;
using test::TinyXmlAccepts;

std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// Documents both read: the same tree node for node, the same printed bytes.
TEST(TinyXmlAgreement, ReadsWellFormedDocumentsAsTinyXmlDoes) {
    const std::string cases[] = {
        "<?xml version=\"1.0\"  standalone='no' >\n<!-- Effect's Preset File -->\n<Preset>\n"
        "</Preset>",
        "<?xml version='1.0' encoding='UTF-8' standalone=\"yes\"?><r/>",
        "<r a='x\"y' b=\"it's\" c = \"1\"\t/>",
        "<r v='&lt;&amp;&gt;&quot;&apos;&#xB7;&#xad;&#65;&#x0041;&#0066;&#x09;&#x0A;&#x01;'/>",
        "<r>  a \n\t b  <c/> c&#x20;&#x20;d  &#x20;</r>",
        "<r>&#x20;<c/>&#x0B;&#x0C;&#x0D;</r>",
        "<r>&#xB7;&lt;x&gt;  </r>",
        "<!--a--><r><!-- b --><c/><!----></r><!--z-->",
        "<r n='\xB7\xAD'>\xD7\xAA</r>",
        "<\xB7\xAD a\xD7='1'/>",
        "<r a='x\ty\nz\r'/>",
        "<r></r  >",
        "<r>text<c/>more<!--c-->end</r>",
        "<_a-b.c:d e1='1' _:-.='2'/>",
        "<r>\r\n<c a='1'/>\r\n</r>\r\n",
        "<r a='>'>a>b</r>",
        "<r><a><b><c d='1'>x</c></b></a><e/></r>",
        "<r a=''/>",
        "\r\n  <?xml version='1.0'?>\r\n<r a='1'/>", // blanks before the declaration
        "\xEF\xBB\xBF<?xml version='1.0'?>\r\n<r a='&#xB7;'>\xEF\xBB\xBF</r>", // byte-order marks
        "\xEF\xBB\xBF\n<r/>",
        Repeat("<a>", XmlDocument::kMaxDepth) + "t" + Repeat("</a>", XmlDocument::kMaxDepth),
        "<Preset Name=\"n\"><skipped type=\"1\"/><!-- c --><parameter type=\"1\" value=\"2\"/>"
        "text<other type=\"4\" value=\"1\"/><nameless/></Preset>",
    };
    for (const std::string& text : cases) {
        const test::XmlReadings readings = ReadBoth(text);
        EXPECT_TRUE(readings.ours) << text << ": " << readings.error;
        EXPECT_EQ(Disagreement(readings), "") << text;
    }
}

// TinyXML takes these; they are not one well-formed document, and both builds refuse
// them (the Linux build because our reader judges first).
TEST(TinyXmlAgreement, RefusesWhatOnlyTinyXmlWouldTake) {
    const std::string cases[] = {
        "<a/><b/>",
        "<a/>junk",
        "<a x=1/>",
        "<a x='1'y='2'/>",
        "<a/><!-- open",
        "<a><!-- a -- b --></a>",
        "<a>&foo;</a>",
        "<a>&</a>",
        "<a>&#x4E2D;</a>", // TinyXML: the byte 0x2D, "-"
        "<a>&#x141;</a>",  // TinyXML: "A"
        "<a v='&#x;'/>",   // TinyXML: a NUL byte that ends the value
        "<a v='<'/>",
        "<!DOCTYPE a><a/>",
        "<?pi x?><a/>",
        "<a><![CDATA[x]]></a>",
        "<?xml version='1.0'?><a/><?xml version='1.0'?>",
        "<?xml?><a/>",
        "<?XML version='1.0'?><a/>",
        "<?xml version='1.0><a/>",
        "<a>]]></a>",
        "<a>\x01</a>",
        "<a>\v</a>",
        "< a/>",
        "</a>",
        "<?xml version='1.0'?><!-- only a comment -->",
    };
    for (const std::string& text : cases) {
        EXPECT_TRUE(TinyXmlAccepts(text)) << text;
        const test::XmlReadings readings = ReadBoth(text);
        EXPECT_FALSE(readings.ours) << text;
        EXPECT_EQ(Disagreement(readings), "") << text;
    }
}

TEST(TinyXmlAgreement, RefusesWhatNeitherReads) {
    const std::string cases[] = {
        "",
        "   ",
        "<a>",
        "<a><b></a>",
        "<a></b>",
        "<a",
        "<a x='1/>",
        "<a x>",
        "<a>text",
        "<a></a",
        "<a/ >",
        "<a>&#xZZ;</a>",
        "<a x='1' x='2'/>",
        std::string("<a>\0</a>", 8),
        "just words",
        "\xEF\xBB\xBF\xEF\xBB\xBF<a/>",
        " \xEF\xBB\xBF<a/>",
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(TinyXmlAccepts(text)) << text;
        const test::XmlReadings readings = ReadBoth(text);
        EXPECT_FALSE(readings.ours) << text;
        EXPECT_EQ(Disagreement(readings), "") << text;
    }
}

// The files of the tree (fixtures and fuzzing seeds) and every preset the module writes.
TEST(TinyXmlAgreement, ReadsEveryPresetFileAsTinyXmlDoes) {
    std::vector<std::string> texts;
    for (const char* folder : {"/tests/presets/files", "/fuzz/corpus/preset_file"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(VELTRANE_SOURCE_DIR) + folder)) {
            if (entry.path().filename().string()[0] != '.') { // not .gitattributes
                texts.push_back(test::ReadBytes(entry.path().string()));
            }
        }
    }
    test::CountingLibrary library;
    test::TempFolder folder;
    for (const test::ModulePreset& preset : test::EveryModulePreset(library)) {
        PresetRecord record = preset.record;
        record.SetLibraryName(library.GetName());
        ASSERT_TRUE(PresetFile().Write(folder.Path(preset.file).c_str(), &record));
        texts.push_back(test::ReadBytes(folder.Path(preset.file)));
    }
    ASSERT_GT(texts.size(), 20u);
    for (const std::string& text : texts) {
        const test::XmlReadings readings = ReadBoth(text);
        EXPECT_TRUE(readings.ours) << text << ": " << readings.error;
        EXPECT_EQ(Disagreement(readings), "") << text;
        // A written file prints back as the same bytes (a byte-order mark is no part of
        // the document).
        EXPECT_EQ(readings.oursPrint, text.substr(ByteOrderMarkSize(text)));
    }
}

// Why the document prints itself: TinyXML's own printer writes LF line ends, raw bytes
// above 126 and a double as "%g".
TEST(TinyXmlAgreement, TinyXmlsOwnPrinterIsNotTheFileForm) {
    TiXmlDocument tiny;
    tiny.Parse("<Root/>", nullptr, TIXML_ENCODING_LEGACY);
    tiny.FirstChildElement("Root")->SetAttribute("Name", "\xB7\xAD");
    tiny.FirstChildElement("Root")->SetDoubleAttribute("f", 0.6);
    TiXmlPrinter printer;
    tiny.Accept(&printer);
    EXPECT_EQ(std::string(printer.CStr()), "<Root Name=\"\xB7\xAD\" f=\"0.6\" />\n");
}

} // namespace
} // namespace veltrane
