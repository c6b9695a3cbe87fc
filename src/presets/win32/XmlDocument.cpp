// Windows: no TinyXML is to be had for this build, so preset files are not read or
// written there. Every parse, load and save answers false, which the preset saver reports
// as it reports a damaged or unwritable file; the presets built into each effect work
// as on Linux.
#include "presets/XmlDocument.h"

namespace veltrane {

struct XmlDocument::Impl {};

XmlElement XmlElement::FirstChildElement(const char*) const {
    return XmlElement();
}

XmlElement XmlElement::NextSiblingElement() const {
    return XmlElement();
}

XmlElement XmlElement::AppendElement(const char*) {
    return XmlElement();
}

void XmlElement::SetAttribute(const char*, const char*) {
}

void XmlElement::SetAttribute(const char*, int) {
}

void XmlElement::SetAttribute(const char*, double) {
}

const char* XmlElement::Attribute(const char*) const {
    return nullptr;
}

int XmlElement::IntAttribute(const char*) const {
    return 0;
}

double XmlElement::DoubleAttribute(const char*) const {
    return 0.0;
}

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {
}

XmlDocument::~XmlDocument() = default;

bool XmlDocument::Parse(const char*) {
    return false;
}

bool XmlDocument::LoadFile(const char*) {
    return false;
}

bool XmlDocument::SaveFile(const char*) const {
    return false;
}

std::string XmlDocument::Print() const {
    return {};
}

XmlElement XmlDocument::FirstChildElement(const char*) const {
    return XmlElement();
}

} // namespace veltrane
