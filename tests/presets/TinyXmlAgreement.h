// Our XML reader beside TinyXML on the same text (Linux only, where TinyXML is): both trees
// written out node by node in one plain form, and both documents printed, to compare.
#pragma once

#include <string>

namespace veltrane::test {

struct XmlReadings {
    bool ours = false;     // XmlTree accepts
    bool tiny = false;     // TinyXML alone accepts; asked only where ours accepts
    bool document = false; // the Linux build's XmlDocument accepts
    std::string error;     // XmlTree's reason for refusing
    std::string oursTree;
    std::string tinyTree;
    std::string oursPrint;
    std::string documentPrint;
};

// Reads the text up to its first NUL, as every reader of a C string does. TinyXML (which
// recurses per level) is given the text only when ours has accepted it.
XmlReadings ReadBoth(const std::string& text);

// What the Linux and Windows builds rely on: where ours accepts, TinyXML accepts the same
// tree and both documents print the same bytes; XmlDocument accepts exactly what ours
// accepts. Empty when that holds, else what differs.
std::string Disagreement(const XmlReadings& readings);

// TinyXML's own verdict, for texts ours refuses on purpose: it must not be called with
// text nested deeper than its stack can take.
bool TinyXmlAccepts(const std::string& text);

} // namespace veltrane::test
