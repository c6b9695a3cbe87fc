/*
 * Tests the document layer and the text helpers beneath it. EscapeXmlValue and AppendXmlAttribute
 * turn a value into the file's escaped form, NormaliseLineEnds folds line ends, and XmlDocument
 * parses, is edited through XmlElement handles and prints itself. Parse either takes the whole
 * text or leaves the document empty, so after a refusal FirstChildElement finds nothing and Print
 * returns the empty string. Handles are also checked default-constructed, where they test false
 * and yield further empty handles.
 */
#include <gtest/gtest.h>

#include <string>

#include "presets/XmlDocument.h"
#include "presets/XmlText.h"

namespace veltrane {
namespace {

// Only the blank and printable ASCII stay as they are; the five markup characters become named
// references and every other byte, NUL included, becomes a two-digit hex reference. An ampersand
// in a value is always text, so "&#xB7;" is written as "&amp;#xB7;".
TEST(XmlText, EscapesEveryByteTheWayTheFileFormSays) {
    struct Case {
        std::string value;
        const char* written;
    } cases[] = {
        {"plain text 0-9 ~", "plain text 0-9 ~"},
        {"&<>\"'", "&amp;&lt;&gt;&quot;&apos;"},
        {"\xB7\xAD\xD7\xAA", "&#xB7;&#xAD;&#xD7;&#xAA;"}, // GB2312 "翻转"
        {std::string("\x01\t\n\x7F\xFF", 5), "&#x01;&#x09;&#x0A;&#x7F;&#xFF;"},
        {std::string("a\0b", 3), "a&#x00;b"},
        {"&#xB7;&#x4e2d;", "&amp;#xB7;&amp;#x4e2d;"}, // text, not references: kept as text
        {"&#x;&#xZZ;&#x41", "&amp;#x;&amp;#xZZ;&amp;#x41"},
        {"&#x\"q\";", "&amp;#x&quot;q&quot;;"}, // not a reference: nothing escapes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeXmlValue(c.value), c.written) << c.value;
    }
}

// Each attribute is written with one leading blank; "x'y" holds no double quote, so it keeps
// double quotes and escapes its apostrophe, while "x\"y" switches to apostrophes and still escapes
// its double quote.
TEST(XmlText, QuotesWithApostrophesOnlyWhenTheValueHoldsADoubleQuote) {
    std::string out;
    AppendXmlAttribute(out, "a", "x'y");
    AppendXmlAttribute(out, "b", "x\"y");
    EXPECT_EQ(out, " a=\"x&apos;y\" b='x&quot;y'");
}

// A CRLF pair counts as one line end and a lone CR as another, so the tail "\n\r\r\n" gives three
// line feeds.
TEST(XmlText, LineEndsBecomeLineFeeds) {
    EXPECT_EQ(NormaliseLineEnds("a\r\nb\rc\n\r\r\n"), "a\nb\nc\n\n\n");
}

TEST(XmlDocument, PrintsInTheFileFormWhereTinyXmlWouldNot) {
    XmlDocument document;
    ASSERT_TRUE(document.Parse("<?xml version=\"1.0\"  standalone='no' >\n<!-- c -->\n"
                               "<Root>\n</Root>"));
    XmlElement root = document.FirstChildElement("Root");
    root.SetAttribute("Name", "\xB7\xAD");
    XmlElement child = root.AppendElement("child");
    child.SetAttribute("f", 0.6);
    child.SetAttribute("i", -12);
    // The declaration is rewritten with double quotes and single blanks, every line ends in CRLF,
    // children are indented by four blanks, the white-space-only text inside Root is dropped, 0.6
    // prints with six decimals and the high bytes print as references.
    EXPECT_EQ(document.Print(), "<?xml version=\"1.0\" standalone=\"no\" ?>\r\n"
                                "<!-- c -->\r\n"
                                "<Root Name=\"&#xB7;&#xAD;\">\r\n"
                                "    <child f=\"0.600000\" i=\"-12\" />\r\n"
                                "</Root>\r\n");
}

TEST(XmlDocument, RefusesBrokenAndTooDeepDocumentsWhole) {
    std::string deep;
    // This builds kMaxDepth + 1 open tags, one more than the limit; the closed copy must be
    // refused too.
    for (size_t i = 0; i <= XmlDocument::kMaxDepth; ++i) {
        deep += "<a>";
    }
    std::string deepClosed = deep;
    for (size_t i = 0; i <= XmlDocument::kMaxDepth; ++i) {
        deepClosed += "</a>";
    }
    // An end tag inside a comment hides no level: half a million of them once took the
    // Linux build's recursive parser past its stack.
    std::string hidden;
    // Each piece opens one level, because its end tag sits inside a comment, so the text asks for
    // half a million levels.
    for (int i = 0; i < 500000; ++i) {
        hidden += "<a><!--</a>-->";
    }
    for (const std::string& text : {std::string("<a><b></a>"), std::string("<a>"), deep, deepClosed,
                                    std::string(""), hidden}) {
        XmlDocument document;
        EXPECT_FALSE(document.Parse(text.c_str())) << text.substr(0, 20);
        // Only the first 20 bytes are reported, which keeps failure messages short for the very
        // long texts.
        EXPECT_FALSE(document.FirstChildElement("a")) << text.substr(0, 20);
        EXPECT_EQ(document.Print(), "");
    }
    XmlDocument document;
    // Cutting the outer "<a>" (3 bytes) and "</a>" (4 bytes) leaves exactly kMaxDepth levels,
    // which is accepted, so the limit is inclusive.
    EXPECT_TRUE(document.Parse(deepClosed.substr(3, deepClosed.size() - 7).c_str()));

    std::string attributes = "<a";
    for (size_t i = 0; i < XmlDocument::kMaxAttributes; ++i) {
        attributes += " a" + std::to_string(i) + "='1'";
    }
    EXPECT_TRUE(document.Parse((attributes + "/>").c_str()));
    // One attribute past kMaxAttributes is refused, and the same document then shows that the
    // refusal also drops the tree the previous successful Parse built.
    EXPECT_FALSE(document.Parse((attributes + " last='1'/>").c_str()));
    EXPECT_FALSE(document.FirstChildElement("a"));
}

TEST(XmlDocument, ReadsAttributesAsTextIntegersAndDoubles) {
    XmlDocument document;
    ASSERT_TRUE(document.Parse("<r><e t='7x' d='2.5e1' s='&#xB7;'/><f/></r>"));
    const XmlElement e = document.FirstChildElement("r").FirstChildElement("e");
    // IntAttribute reads the leading integer and ignores the rest, so "7x" gives 7;
    // DoubleAttribute accepts exponent form, so "2.5e1" gives 25.
    EXPECT_EQ(e.IntAttribute("t"), 7);
    EXPECT_EQ(e.DoubleAttribute("d"), 25.0);
    EXPECT_STREQ(e.Attribute("s"), "\xB7");
    EXPECT_EQ(e.Attribute("missing"), nullptr);
    EXPECT_EQ(e.IntAttribute("missing"), 0);
    EXPECT_TRUE(e.NextSiblingElement());
    EXPECT_FALSE(e.NextSiblingElement().NextSiblingElement());
    // A default handle stands for no element; asking it for a child gives another empty handle
    // instead of failing.
    EXPECT_FALSE(XmlElement().FirstChildElement("x"));
}

} // namespace
} // namespace veltrane
