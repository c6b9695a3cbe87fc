// Text from the module (parameter names, choice labels, one preset name) is GB2312; the
// terminal and the command line speak UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace veltrane::host {

// Converts GB2312 text (plain ASCII passes unchanged) to UTF-8. A byte that does not start a
// valid GB2312 character is written as the four characters \xNN instead of being dropped, so
// a damaged name still shows and still differs from every good one.
std::string Gb2312ToUtf8(std::string_view text);

} // namespace veltrane::host
