// Writes one well-formed document of the kind a preset file is, chosen by the fuzzer's
// input: a declaration or none, comments, nested elements with attributes, text, every
// spelling a byte may take (itself, an entity, a hexadecimal or decimal reference), blanks
// and line ends of every kind between the pieces. Every text it makes must be read.
#pragma once

#include <string>

#include "FuzzInput.h"

namespace veltrane::fuzz {

std::string MakeXmlDocument(FuzzInput& in);

} // namespace veltrane::fuzz
