// How the command line names things: effects, presets, parameters and choice labels match
// their own text exactly, or after trimming blanks and ignoring the case of ASCII letters
// (a parameter shown as "深度 " is reachable as 深度; "3d twist" finds "3D Twist").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltrane::host {

std::string_view TrimBlanks(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
// Exact match, or equal after trimming both and ignoring ASCII case.
bool LooselyEqual(std::string_view name, std::string_view key);
// A non-negative decimal index with nothing else around it but blanks, or nothing.
std::optional<int> ParseIndex(std::string_view text);
// The text in double quotes, for messages.
std::string Quoted(std::string_view text);
// Columns a UTF-8 text takes on a terminal: CJK and full-width characters take two.
int DisplayWidth(std::string_view utf8);

} // namespace veltrane::host
