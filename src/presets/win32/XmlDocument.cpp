// The XML view over our own reader and writer (XmlTree.h): Windows has no TinyXML for
// this build. The tree is the one TinyXML makes of every document both accept, and it
// prints in the same form, so a preset file is the same bytes on both platforms.
#include "presets/XmlDocument.h"

#include "presets/XmlText.h"
#include "presets/XmlTree.h"

namespace veltrane {

struct XmlDocument::Impl {
    XmlTree tree;
};

namespace {

XmlNode* AsNode(void* node) {
    return static_cast<XmlNode*>(node);
}

} // namespace

XmlElement XmlElement::FirstChildElement(const char* name) const {
    return XmlElement(node_ != nullptr ? AsNode(node_)->FirstChildElement(name) : nullptr);
}

XmlElement XmlElement::NextSiblingElement() const {
    return XmlElement(node_ != nullptr ? AsNode(node_)->NextSiblingElement() : nullptr);
}

XmlElement XmlElement::AppendElement(const char* name) {
    return XmlElement(node_ != nullptr ? &AsNode(node_)->AppendElement(name) : nullptr);
}

void XmlElement::SetAttribute(const char* name, const char* value) {
    if (node_ != nullptr) {
        AsNode(node_)->SetAttribute(name, value);
    }
}

const char* XmlElement::Attribute(const char* name) const {
    return node_ != nullptr ? AsNode(node_)->Attribute(name) : nullptr;
}

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {
}

XmlDocument::~XmlDocument() = default;

bool XmlDocument::Parse(const char* text) {
    if (text == nullptr) {
        impl_->tree.Clear();
        return false;
    }
    return impl_->tree.Parse(text, {kMaxDepth, kMaxAttributes});
}

bool XmlDocument::LoadFile(const char* path) {
    std::string text;
    if (!ReadXmlFile(path, text)) {
        impl_->tree.Clear();
        return false;
    }
    return Parse(text.c_str());
}

bool XmlDocument::SaveFile(const char* path) const {
    return WriteXmlFile(path, Print());
}

std::string XmlDocument::Print() const {
    return impl_->tree.Print();
}

XmlElement XmlDocument::FirstChildElement(const char* name) const {
    return XmlElement(impl_->tree.document().FirstChildElement(name));
}

} // namespace veltrane
