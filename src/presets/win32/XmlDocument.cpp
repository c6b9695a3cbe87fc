// The XML view over our own reader and writer (XmlTree.h): Windows has no TinyXML for
// this build. The tree is the one TinyXML makes of every document both accept, and it
// prints in the same form, so a preset file is the same bytes on both platforms.
#include "presets/XmlDocument.h"

#include <cstdio>
#include <cstdlib>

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

void XmlElement::SetAttribute(const char* name, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    SetAttribute(name, text);
}

void XmlElement::SetAttribute(const char* name, double value) {
    // "%f" of the largest double needs 317 bytes with its sign and six decimals.
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    SetAttribute(name, text);
}

const char* XmlElement::Attribute(const char* name) const {
    return node_ != nullptr ? AsNode(node_)->Attribute(name) : nullptr;
}

int XmlElement::IntAttribute(const char* name) const {
    const char* text = Attribute(name);
    return text != nullptr ? std::atoi(text) : 0;
}

double XmlElement::DoubleAttribute(const char* name) const {
    const char* text = Attribute(name);
    return text != nullptr ? std::atof(text) : 0.0;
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
