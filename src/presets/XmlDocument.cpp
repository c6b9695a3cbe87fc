// The XML view over TinyXML. Parsing is TinyXML's, with every character reference taken
// as one byte (its legacy encoding), of the texts our own reader (XmlTree.h) finds to be
// one well-formed document; printing is ours, because TinyXML's own printer
// writes LF line ends, passes bytes above 126 through and prints doubles as "%g".
#include "presets/XmlDocument.h"

#include <tinyxml.h>

#include "presets/XmlText.h"
#include "presets/XmlTree.h"

namespace veltrane {

struct XmlDocument::Impl {
    TiXmlDocument document;
};

namespace {

TiXmlElement* AsElement(void* node) {
    return static_cast<TiXmlElement*>(node);
}

void PrintNode(const TiXmlNode& node, int depth, std::string& out) {
    const std::string indent(static_cast<size_t>(depth) * 4, ' ');
    switch (node.Type()) {
    case TiXmlNode::TINYXML_DECLARATION: {
        const TiXmlDeclaration& declaration = *node.ToDeclaration();
        out += indent + "<?xml";
        for (const auto& [name, value] : {std::pair{"version", declaration.Version()},
                                          {"encoding", declaration.Encoding()},
                                          {"standalone", declaration.Standalone()}}) {
            if (*value != '\0') {
                AppendXmlAttribute(out, name, value);
            }
        }
        out += " ?>";
        break;
    }
    case TiXmlNode::TINYXML_COMMENT:
        out += indent + "<!--" + node.Value() + "-->";
        break;
    case TiXmlNode::TINYXML_TEXT:
        out += indent + EscapeXmlValue(node.Value());
        break;
    case TiXmlNode::TINYXML_ELEMENT: {
        const TiXmlElement& element = *node.ToElement();
        out += indent + "<" + element.Value();
        for (const TiXmlAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
            AppendXmlAttribute(out, a->Name(), a->Value());
        }
        if (element.FirstChild() == nullptr) {
            out += " />";
            break;
        }
        out += ">";
        out += kXmlLineEnd;
        for (const TiXmlNode* child = element.FirstChild(); child != nullptr;
             child = child->NextSibling()) {
            PrintNode(*child, depth + 1, out);
        }
        out += indent + "</" + element.Value() + ">";
        break;
    }
    default:
        return; // nothing of ours makes other nodes
    }
    out += kXmlLineEnd;
}

} // namespace

XmlElement XmlElement::FirstChildElement(const char* name) const {
    return XmlElement(node_ != nullptr ? AsElement(node_)->FirstChildElement(name) : nullptr);
}

XmlElement XmlElement::NextSiblingElement() const {
    return XmlElement(node_ != nullptr ? AsElement(node_)->NextSiblingElement() : nullptr);
}

XmlElement XmlElement::AppendElement(const char* name) {
    if (node_ == nullptr) {
        return XmlElement();
    }
    auto* element = new TiXmlElement(name);
    AsElement(node_)->LinkEndChild(element);
    return XmlElement(element);
}

void XmlElement::SetAttribute(const char* name, const char* value) {
    if (node_ != nullptr) {
        AsElement(node_)->SetAttribute(name, value);
    }
}

const char* XmlElement::Attribute(const char* name) const {
    return node_ != nullptr ? AsElement(node_)->Attribute(name) : nullptr;
}

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {
}

XmlDocument::~XmlDocument() = default;

bool XmlDocument::Parse(const char* text) {
    impl_->document.Clear();
    // Our own reader judges first. TinyXML takes texts that are not one well-formed
    // document (a second root, unquoted values, a comment left open at the end), and it
    // recurses per level, where a guard that does not parse can be fooled (an end tag
    // inside a comment hides a level). Where ours accepts, TinyXML makes the same tree.
    if (text == nullptr || !XmlTree().Parse(text, {kMaxDepth, kMaxAttributes})) {
        return false;
    }
    // TinyXML passes over a byte-order mark only where it reads UTF-8, which would turn a
    // reference into more than one byte; in its legacy mode the mark is text before the
    // root. So it starts after the mark, where ours started.
    impl_->document.Parse(text + ByteOrderMarkSize(text), nullptr, TIXML_ENCODING_LEGACY);
    // TinyXML keeps what it built before an error; a broken file must not pass for a
    // shorter one.
    if (impl_->document.Error()) {
        impl_->document.Clear();
        return false;
    }
    return true;
}

bool XmlDocument::LoadFile(const char* path) {
    std::string text;
    if (!ReadXmlFile(path, text)) {
        impl_->document.Clear();
        return false;
    }
    return Parse(text.c_str());
}

bool XmlDocument::SaveFile(const char* path) const {
    return WriteXmlFile(path, Print());
}

std::string XmlDocument::Print() const {
    std::string out;
    for (const TiXmlNode* node = impl_->document.FirstChild(); node != nullptr;
         node = node->NextSibling()) {
        PrintNode(*node, 0, out);
    }
    return out;
}

XmlElement XmlDocument::FirstChildElement(const char* name) const {
    return XmlElement(const_cast<TiXmlElement*>(impl_->document.FirstChildElement(name)));
}

} // namespace veltrane
