/*
 * Reads one text with three parsers and reduces each outcome to strings that can be compared.
 * ReadBoth runs XmlTree, then TinyXML only where XmlTree accepts, and XmlDocument in every case.
 * DumpOurs and DumpTiny flatten both trees into the same one-line-per-node form built by Line and
 * Attributes. Disagreement then checks the verdicts, the flattened trees and the printed forms in
 * a fixed order and names the first difference.
 */
#include "presets/TinyXmlAgreement.h"

#include <tinyxml.h>

#include <cstring>

#include "presets/XmlDocument.h"
#include "presets/XmlText.h"
#include "presets/XmlTree.h"

namespace veltrane::test {

namespace {

// One line per node: its depth in blanks, a letter for its kind, then its content with
// every byte outside 32..126 escaped, so that both trees compare as plain text.
void Line(std::string& out, int depth, char kind, const std::string& content) {
    // Two blanks per level, so a node at depth 2 starts with four blanks.
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += kind;
    out += ' ';
    out += EscapeXmlValue(content);
    out += '\n';
}

std::string Attributes(const std::string& name, const std::vector<XmlAttribute>& attributes) {
    // Attributes are written in their stored order without quotes, as in "e a=1 b=2", so the same
    // attributes in another order give a different line.
    std::string text = name;
    for (const XmlAttribute& a : attributes) {
        text += " " + a.name + "=" + a.value;
    }
    return text;
}

void DumpOurs(const XmlNode& node, int depth, std::string& out) {
    for (const XmlNode* child = node.firstChild(); child != nullptr; child = child->next()) {
        switch (child->kind()) {
        case XmlNodeKind::Declaration:
            Line(out, depth, 'D', Attributes("xml", child->attributes()));
            break;
        case XmlNodeKind::Comment:
            Line(out, depth, 'C', child->text());
            break;
        case XmlNodeKind::Text:
            Line(out, depth, 'T', child->text());
            break;
        case XmlNodeKind::Element:
            Line(out, depth, 'E', Attributes(child->text(), child->attributes()));
            DumpOurs(*child, depth + 1, out);
            break;
        // A '?' line marks a document node found as a child, a letter DumpTiny never writes.
        case XmlNodeKind::Document:
            Line(out, depth, '?', "");
            break;
        }
    }
}

void DumpTiny(const TiXmlNode& node, int depth, std::string& out) {
    for (const TiXmlNode* child = node.FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        switch (child->Type()) {
        case TiXmlNode::TINYXML_DECLARATION: {
            const TiXmlDeclaration& d = *child->ToDeclaration();
            std::vector<XmlAttribute> fields;
            // The declaration's fields become attributes in the fixed order version, encoding,
            // standalone, with empty ones skipped, so they match XmlTree's line only when XmlTree
            // keeps the same fields in the same order.
            for (const auto& [name, value] : {std::pair{"version", d.Version()},
                                              {"encoding", d.Encoding()},
                                              {"standalone", d.Standalone()}}) {
                if (*value != '\0') {
                    fields.push_back({name, value});
                }
            }
            Line(out, depth, 'D', Attributes("xml", fields));
            break;
        }
        case TiXmlNode::TINYXML_COMMENT:
            Line(out, depth, 'C', child->ValueStr());
            break;
        case TiXmlNode::TINYXML_TEXT:
            // CDATA text gets the letter 'X', which DumpOurs never writes, so a CDATA section
            // always makes the trees differ.
            Line(out, depth, child->ToText()->CDATA() ? 'X' : 'T', child->ValueStr());
            break;
        case TiXmlNode::TINYXML_ELEMENT: {
            std::vector<XmlAttribute> attributes;
            for (const TiXmlAttribute* a = child->ToElement()->FirstAttribute(); a != nullptr;
                 a = a->Next()) {
                attributes.push_back({a->NameTStr(), a->ValueStr()});
            }
            Line(out, depth, 'E', Attributes(child->ValueStr(), attributes));
            DumpTiny(*child, depth + 1, out);
            break;
        }
        // Other node kinds, such as TinyXML's unknown nodes, get 'U', a letter DumpOurs never
        // uses.
        default:
            Line(out, depth, 'U', child->ValueStr());
            break;
        }
    }
}

} // namespace

XmlReadings ReadBoth(const std::string& text) {
    // strlen bounds the view given to XmlTree, so all three parsers see the text only up to its
    // first NUL.
    const char* c = text.c_str();
    XmlReadings r;
    XmlTree tree;
    r.ours = tree.Parse(std::string_view(c, std::strlen(c)),
                        {XmlDocument::kMaxDepth, XmlDocument::kMaxAttributes});
    r.error = tree.error();
    if (r.ours) {
        DumpOurs(tree.document(), 0, r.oursTree);
        r.oursPrint = tree.Print();
        // TinyXML starts after a byte-order mark, as XmlDocument hands it the text.
        TiXmlDocument tiny;
        tiny.Parse(c + ByteOrderMarkSize(c), nullptr, TIXML_ENCODING_LEGACY);
        r.tiny = !tiny.Error();
        if (r.tiny) {
            DumpTiny(tiny, 0, r.tinyTree);
        }
    }
    // XmlDocument reads the text whatever XmlTree decided, so Disagreement can tell when the two
    // verdicts differ; its print is taken even after a refusal.
    XmlDocument document;
    r.document = document.Parse(c);
    r.documentPrint = document.Print();
    return r;
}

std::string Disagreement(const XmlReadings& r) {
    // The verdicts come first. Only where both parsers accept are TinyXML's verdict, the trees and
    // then the prints checked, so the message reports the earliest difference.
    if (r.document != r.ours) {
        return r.ours ? "XmlDocument refuses what ours accepts"
                      : "XmlDocument accepts what ours refuses";
    }
    // Both refusing counts as agreement, and no tree or print is compared.
    if (!r.ours) {
        return {};
    }
    if (!r.tiny) {
        return "TinyXML refuses what ours accepts";
    }
    if (r.oursTree != r.tinyTree) {
        return "trees differ:\nours:\n" + r.oursTree + "TinyXML:\n" + r.tinyTree;
    }
    // The prints compared are XmlTree's and XmlDocument's; TinyXML's print is never taken.
    if (r.oursPrint != r.documentPrint) {
        return "prints differ:\nours:\n" + r.oursPrint + "XmlDocument:\n" + r.documentPrint;
    }
    return {};
}

bool TinyXmlAccepts(const std::string& text) {
    TiXmlDocument tiny;
    // Unlike ReadBoth, this gives TinyXML the text without skipping a byte-order mark.
    tiny.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    return !tiny.Error();
}

} // namespace veltrane::test
