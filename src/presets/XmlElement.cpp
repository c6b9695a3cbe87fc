// The parts of an element's view that every platform shares: numbers written as attribute
// text and read back from it, through the platform's own text accessors.
#include "presets/XmlDocument.h"

#include <cstdio>
#include <cstdlib>

namespace veltrane {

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

int XmlElement::IntAttribute(const char* name) const {
    const char* text = Attribute(name);
    return text != nullptr ? std::atoi(text) : 0;
}

double XmlElement::DoubleAttribute(const char* name) const {
    const char* text = Attribute(name);
    return text != nullptr ? std::atof(text) : 0.0;
}

} // namespace veltrane
