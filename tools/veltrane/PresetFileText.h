// The value texts of a preset file, read by the host itself. The module reads a value with
// atof or atoi, so a text that is no number ("abc", "", "0.5abc") or an attribute that is
// missing arrives as 0, a setting the file never gave. The host parses the file again (with
// TinyXML, as the module does on Linux) and looks at the texts before it trusts the values.
#pragma once

#include <string>

#include "EffectDescription.h"

namespace veltrane::host {

// Checks, for each of the effect's parameters, the attribute(s) its type needs in the
// file's parameter element of that index (the first "parameter" under "Preset" and every
// sibling element after it, as the module counts them): a Float's "value" and a Point's "x"
// and "y" must each be one decimal number as strtod reads it ("nan", "1e39" and hex included:
// their values are judged elsewhere), a Choice's or Int's "value" one whole number that an
// int holds, and a Bool's 0 or 1 (the module reads every other number as on, so its value is
// judged here); blanks around a number are allowed, as atof and atoi skip them. Throws
// HostError naming the file and the first parameter that fails by the index describe shows
// and its name, and quoting the text. Meant for a file the module's saver has just loaded,
// whose parameters matched the effect's; a file that is no longer such is refused too.
void CheckPresetFileText(const EffectDescription& effect, const std::string& file);

} // namespace veltrane::host
