// Parameter values as the user reads and writes them. The effect receives raw values (a
// Float 0..1, a Point two floats 0..1, a Choice an index, a Bool one byte); the user sees a
// Float in its displayed range (displayMin for 0, displayMax for 1), a Choice by its label.
#pragma once

#include <string>
#include <string_view>

#include "EffectDescription.h"

namespace veltrane::host {

// The value the effect itself works with: a continuous Float maps to
// raw * (max - min) + min; a count is the whole number the effect truncates that mapping to,
// after storing it as a float.
double DisplayedFloat(const ParamDesc& param, float raw);

// Parses the user's text for `param`: a Float in displayed units (in range; a count a whole
// number), a Choice by label or index, a Bool as 0, 1, true or false, a Point as "x,y" with
// both in 0..1. Throws HostError with a message naming the parameter and quoting the text.
ParamValue ParseParamValue(const ParamDesc& param, std::string_view text);

// Throws HostError, naming the parameter and its range, for a raw value that no setting
// ParseParamValue accepts could give: a Float or a Point coordinate outside 0..1 or not a
// number, a Choice index without a label, a Bool other than 0 or 1. For values that come
// from elsewhere than the command line, such as a preset file.
void CheckParamValue(const ParamDesc& param, const ParamValue& value);

// The value in the form ParseParamValue accepts (a Choice by its label); a continuous Float
// with the fewest decimals that ParseParamValue turns back into the same raw float.
std::string FormatParamValue(const ParamDesc& param, const ParamValue& value);

// The shortest decimal that reads back as this float.
std::string FormatShortest(float value);

} // namespace veltrane::host
