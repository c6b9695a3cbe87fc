/*
 * Tests XmlTree, the reader and printer beneath XmlDocument, under explicit XmlLimits on depth and
 * attribute count. Parse builds a tree of XmlNode under document(); on any fault it clears the
 * tree, including what an earlier parse or edit left, and reports error() with errorOffset().
 * Print renders the tree in the file's form, with CRLF line ends and four-blank indents, and
 * parsing that print gives the same print again. Nodes are also built and edited in place with
 * AppendElement and SetAttribute. Depth is checked while reading, so the nesting limit is enforced
 * before the tree grows.
 */
#include <gtest/gtest.h>

#include <string>

#include "presets/XmlTree.h"

namespace veltrane {
namespace {

constexpr size_t kDepth = 128;
// The first field is the depth limit and the second the attribute limit: 128 levels and 8
// attributes, as the nine-attribute case and the depth cases below rely on.
constexpr XmlLimits kLimits{kDepth, 8};

std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// Every way a text can fail to be one document of the kind a preset file is; each is
// refused whole, for the reason given.
TEST(XmlTree, RefusesWhatIsNotOneWellFormedDocument) {
    // This is exactly the printer's own output, so Print after Parse must reproduce it byte for
    // byte; cut copies of it supply the truncated cases.
    const std::string valid = "<?xml version=\"1.0\" standalone=\"no\" ?>\r\n"
                              "<Preset Name=\"n\">\r\n"
                              "    <parameter type=\"2\" value=\"0.500000\" />\r\n"
                              "</Preset>\r\n";
    struct Case {
        std::string text;
        // The reason only has to occur somewhere in error(), not match it whole.
        const char* reason; // a part of error()
    } cases[] = {
        {"", "no root element"},
        {"  \n", "no root element"},
        {"just words", "no root element"},
        {"<?xml version='1.0'?>", "no root element"},
        {"<a>", "without its end tag"},
        {"<a><b></a>", "does not match"},
        {"<a></b>", "does not match"},
        {"<a></ab>", "does not match"},
        {"<ab></a>", "does not match"},
        {"<a></a", "without its \">\""},
        {"<a/ >", "an attribute without white space"},
        {"<a", "a start tag without its end"},
        {"<a>text", "without its end tag"},
        {"</a>", "no root element"},
        {"<a/><b/>", "more after the root"},
        {"<a/>junk", "more after the root"},
        {"< a/>", "no root element"},
        {"<1a/>", "no root element"},
        {"<a x='1' x='2'/>", "given twice"},
        {"<a x='1'y='2'/>", "without white space"},
        {"<a x=1/>", "without quotes"},
        {"<a x/>", "\"=\" expected"},
        {"<a x='1/>", "closing quote"},
        {"<a x='<'/>", "\"<\" in an attribute"},
        {"<a x='&'/>", "starts no entity"},
        {"<a>&foo;</a>", "starts no entity"},
        {"<a>&AMP;</a>", "starts no entity"},
        {"<a>&#x;</a>", "without digits"},
        {"<a>&#xZZ;</a>", "without digits"},
        {"<a>&#X41;</a>", "without digits"},
        {"<a>&#x41</a>", "its \";\""},
        {"<a>&#0;</a>", "outside 1..255"},
        {"<a>&#x100;</a>", "outside 1..255"},
        {"<a>&#x4E2D;</a>", "outside 1..255"},
        {"<a>&#99999999999999999999;</a>", "outside 1..255"},
        {"<a>]]></a>", "\"]]>\" in text"},
        {"<a><!-- x -- y --></a>", "\"--\" inside a comment"},
        {"<a><!-- x ---></a>", "\"--\" inside a comment"},
        {"<a/><!-- open", "a comment without its end"},
        {"<!DOCTYPE a><a/>", "document type"},
        {"<?pi x?><a/>", "processing instruction"},
        {"<a><?pi x?></a>", "processing instruction"},
        {"<a><![CDATA[x]]></a>", "CDATA"},
        {"<a/>\n<?xml version='1.0'?>", "processing instruction"}, // only before the root
        {"<?xml version='1.0'?><a/><?xml version='1.0'?>", "processing instruction"},
        {"<?xml?><a/>", "without its version"},
        {"<?xml encoding='UTF-8'?><a/>", "without its version"},
        {"<?xml standalone='no' version='1.0'?><a/>", "misplaced field"},
        {"<?xml version='1.0' version='1.0'?><a/>", "misplaced field"},
        {"<?xml version='1.0' other='x'?><a/>", "misplaced field"},
        {"<?xml version='2.0'?><a/>", "not of its form"},
        {"<?xml version='1.0' standalone='maybe'?><a/>", "not of its form"},
        {"<?xml version='1.0><a/>", "not of its form"},
        {"<?xml version='1.0'standalone='no'?><a/>", "malformed declaration"},
        {"<?XML version='1.0'?><a/>", "processing instruction"},
        {"<a>\x01</a>", "control byte"},
        {"<a>\v</a>", "control byte"},
        {std::string("<a>\0</a>", 8), "control byte"},
        {valid.substr(0, valid.size() / 2), "without its end tag"},
        {valid.substr(0, valid.size() - 4), "does not match"},
        {Repeat("<a>", kDepth + 1) + Repeat("</a>", kDepth + 1), "nested too deeply"},
        {"<a a1='' a2='' a3='' a4='' a5='' a6='' a7='' a8='' a9=''/>", "more attributes"},
        // A byte-order mark is passed over as the very first bytes only.
        {"\xEF\xBB\xBF", "no root element"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF<a/>", "no root element"},
        {" \xEF\xBB\xBF<a/>", "no root element"},
        {"\xEF\xBB<a/>", "no root element"},
        {"<a/>\xEF\xBB\xBF", "more after the root"},
    };
    for (const Case& c : cases) {
        XmlTree tree;
        // The tree starts with a stray element, so each refusal must also empty a tree that was
        // not empty.
        tree.document().AppendElement("left over from before");
        EXPECT_FALSE(tree.Parse(c.text, kLimits)) << c.text;
        EXPECT_NE(tree.error().find(c.reason), std::string::npos)
            << c.text << ": " << tree.error() << " at " << tree.errorOffset();
        EXPECT_EQ(tree.document().firstChild(), nullptr) << c.text;
        EXPECT_EQ(tree.Print(), "") << c.text;
    }
    XmlTree tree;
    // Exactly eight attributes is within the limit of 8, while the nine in the table above are
    // refused.
    EXPECT_TRUE(tree.Parse("<a a1='' a2='' a3='' a4='' a5='' a6='' a7='' a8=''/>", kLimits));
    EXPECT_TRUE(tree.Parse(valid, kLimits)) << tree.error();
    EXPECT_EQ(tree.error(), "");
    EXPECT_EQ(tree.Print(), valid);
    // With a byte-order mark in front: the same tree, printed without it; a fault after
    // the mark is placed by its byte in the file.
    EXPECT_TRUE(tree.Parse("\xEF\xBB\xBF" + valid, kLimits)) << tree.error();
    EXPECT_EQ(tree.Print(), valid);
    EXPECT_FALSE(tree.Parse("\xEF\xBB\xBF<a x=1/>", kLimits));
    // The offset counts the three mark bytes: the mark takes bytes 0 to 2 and "<a x=" bytes 3 to
    // 7, so the unquoted value starts at byte 8.
    EXPECT_EQ(tree.errorOffset(), 8u);
}

TEST(XmlTree, ReadsTheSpellingsAPresetFileMayUse) {
    XmlTree tree;
    // The input mixes quote styles, blanks around "=", a tab as a separator, a declaration with
    // two blanks and a blank before "?>", references in either hex case or decimal with leading
    // zeros, and raw high bytes.
    ASSERT_TRUE(tree.Parse("<?xml version=\"1.0\"  standalone='no' >\n" // the saver's template
                           "<!-- Effect's Preset File -->\n"
                           "<r a = 'x\"y' b=\"it's\"\tc='&lt;&amp;&gt;&quot;&apos;'\n"
                           "   d='&#xB7;&#xad;&#65;&#x0041;&#0000066;' e='\xB7\xAD' f='x\ty\nz'>\n"
                           "  <_p-1.x:y/><!----><q></q  >\n"
                           "</r>\n<!-- after -->\n",
                           kLimits))
        << tree.error();
    const XmlNode* r = tree.document().FirstChildElement("r");
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->Attribute("a"), "x\"y");
    EXPECT_STREQ(r->Attribute("b"), "it's");
    EXPECT_STREQ(r->Attribute("c"), "<&>\"'");
    // "&#65;", "&#x0041;" and "&#0000066;" decode to "A", "A" and "B": leading zeros are accepted
    // in both decimal and hex.
    EXPECT_STREQ(r->Attribute("d"), "\xB7\xAD"
                                    "AAB");
    EXPECT_STREQ(r->Attribute("e"), "\xB7\xAD");
    EXPECT_STREQ(r->Attribute("f"), "x\ty\nz"); // kept as they stand, as TinyXML keeps them
    EXPECT_EQ(r->Attribute("g"), nullptr);
    ASSERT_EQ(r->attributes().size(), 6u);
    // Attributes are kept in a vector in the order read, so "f", the sixth one read, sits at index
    // 5.
    EXPECT_EQ(r->attributes()[5].name, "f"); // in document order

    const XmlNode* p = r->FirstChildElement("_p-1.x:y");
    ASSERT_NE(p, nullptr);
    // The sibling walk steps over the empty comment between the two elements.
    EXPECT_EQ(p->NextSiblingElement(), r->FirstChildElement("q"));
    EXPECT_EQ(p->NextSiblingElement()->NextSiblingElement(), nullptr);
    // The declaration is rewritten with double quotes, each value is quoted by the apostrophe
    // rule, tab and line feed become references, the empty q prints self-closed, and the comment
    // after the root keeps its own line.
    EXPECT_EQ(tree.Print(), "<?xml version=\"1.0\" standalone=\"no\" ?>\r\n"
                            "<!-- Effect's Preset File -->\r\n"
                            "<r a='x&quot;y' b=\"it&apos;s\" c='&lt;&amp;&gt;&quot;&apos;' "
                            "d=\"&#xB7;&#xAD;AAB\" e=\"&#xB7;&#xAD;\" f=\"x&#x09;y&#x0A;z\">\r\n"
                            "    <_p-1.x:y />\r\n"
                            "    <!---->\r\n"
                            "    <q />\r\n"
                            "</r>\r\n"
                            "<!-- after -->\r\n");
}

// Text as TinyXML keeps it: trimmed, each run of white space one blank, blanks spelled as
// references kept, text of nothing but blanks dropped.
TEST(XmlTree, KeepsTextAsTheLinuxBuildDoes) {
    XmlTree tree;
    // The two references between <c/> and the comment are dropped as a text of blanks only. In the
    // last run, the raw blank before "c" is trimmed, the two referenced blanks stay, the raw "
    // \r\n" becomes one blank, and the final referenced blank stays, which gives "c  d  ".
    ASSERT_TRUE(tree.Parse("<r>  a \n\t b  <c/>&#x20;&#x0B;<!--x--> c&#x20;&#x20;d \r\n&#x20;"
                           "</r>",
                           kLimits))
        << tree.error();
    std::vector<std::string> texts;
    for (const XmlNode* n = tree.document().firstChild()->firstChild(); n != nullptr;
         n = n->next()) {
        // Brackets mark nodes that are not text; for the element, text() is its name, and for the
        // comment it is the comment's content.
        texts.push_back(n->kind() == XmlNodeKind::Text ? n->text() : "<" + n->text() + ">");
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"a b", "<c>", "<x>", "c  d  "}));
}

TEST(XmlTree, PrintsWhatItReadsAndReadsWhatItPrints) {
    XmlTree tree;
    ASSERT_TRUE(tree.Parse("<?xml version='1.0' encoding='GB2312'?><r n='&#xB7;&#x01;'>t &amp; u"
                           "<a><b x='1'>v<!--c--></b></a><e/></r>",
                           kLimits));
    const std::string printed = tree.Print();
    // Each text node prints on its own indented line, "&" is escaped again, and the byte from
    // "&#x01;" goes back to a reference.
    EXPECT_EQ(printed, "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\r\n"
                       "<r n=\"&#xB7;&#x01;\">\r\n"
                       "    t &amp; u\r\n"
                       "    <a>\r\n"
                       "        <b x=\"1\">\r\n"
                       "            v\r\n"
                       "            <!--c-->\r\n"
                       "        </b>\r\n"
                       "    </a>\r\n"
                       "    <e />\r\n"
                       "</r>\r\n");
    XmlTree again;
    ASSERT_TRUE(again.Parse(printed, kLimits)) << again.error();
    // The line breaks and indents the printer adds are white-space-only text, which the reader
    // drops, so a second round gives identical bytes.
    EXPECT_EQ(again.Print(), printed);
}

TEST(XmlTree, BuildsDocumentsThatPrintInTheFileForm) {
    XmlTree tree;
    // The white-space-only body is dropped, so Preset has no children and prints self-closed; no
    // declaration was read, so none is printed.
    ASSERT_TRUE(tree.Parse("<Preset>\n</Preset>", kLimits));
    XmlNode& root = *tree.document().FirstChildElement("Preset");
    EXPECT_EQ(tree.Print(), "<Preset />\r\n");
    root.SetAttribute("Name", "a");
    root.SetAttribute("Other", "b");
    // Setting an existing name replaces its value where it stands, so Name stays ahead of Other.
    root.SetAttribute("Name", "c"); // in place, not appended
    XmlNode& first = root.AppendElement("parameter");
    // The test keeps using the reference to first after second has been appended, and compares
    // node addresses through it.
    XmlNode& second = root.AppendElement("parameter");
    second.SetAttribute("type", "2");
    const XmlNode& inner = first.AppendElement("inner");
    EXPECT_EQ(&inner, first.firstChild());
    EXPECT_EQ(root.FirstChildElement("parameter"), &first);
    EXPECT_EQ(first.NextSiblingElement(), &second);
    EXPECT_EQ(tree.Print(), "<Preset Name=\"c\" Other=\"b\">\r\n"
                            "    <parameter>\r\n"
                            "        <inner />\r\n"
                            "    </parameter>\r\n"
                            "    <parameter type=\"2\" />\r\n"
                            "</Preset>\r\n");
    // Clear leaves nothing, so Print gives the empty string.
    tree.Clear();
    EXPECT_EQ(tree.Print(), "");
}

// Nesting to the limit is read; past it, refused. Neither reading nor freeing a tree
// recurses, so a tree far deeper than any call stack could hold comes and goes.
TEST(XmlTree, NestsToItsLimitWithoutTheCallStack) {
    XmlTree tree;
    EXPECT_TRUE(tree.Parse(Repeat("<a>", kDepth) + Repeat("</a>", kDepth), kLimits));
    // An empty element inside the deepest level is accepted, so here a self-closing tag adds no
    // level past the limit.
    EXPECT_TRUE(tree.Parse(Repeat("<a>", kDepth) + "<b/>" + Repeat("</a>", kDepth), kLimits));
    EXPECT_FALSE(tree.Parse(Repeat("<a>", kDepth + 1) + Repeat("</a>", kDepth + 1), kLimits));

    constexpr size_t kDeep = 1000000;
    {
        XmlTree deep;
        // The limit is raised to a million, so this text is within it; the tree is destroyed at
        // the end of the block.
        ASSERT_TRUE(deep.Parse(Repeat("<a>", kDeep) + Repeat("</a>", kDeep), {kDeep, 8}));
        const XmlNode* node = deep.document().firstChild();
        size_t depth = 0;
        // Following firstChild from the root must count exactly kDeep elements.
        for (; node != nullptr; node = node->firstChild()) {
            ++depth;
        }
        EXPECT_EQ(depth, kDeep);
    }
    // An end tag inside a comment hides nothing from a reader that parses.
    EXPECT_FALSE(tree.Parse(Repeat("<a><!--</a>-->", kDeep) + Repeat("</a>", kDeep), kLimits));
    EXPECT_NE(tree.error().find("nested too deeply"), std::string::npos);
}

} // namespace
} // namespace veltrane
