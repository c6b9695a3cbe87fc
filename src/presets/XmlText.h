// The byte-level rules of the preset file, independent of the XML library that parses it:
// how an attribute is quoted and escaped, and how a file is read and written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrane {

// Line end of every line the module writes, on every platform.
inline constexpr const char* kXmlLineEnd = "\r\n";

// The value as it stands between the quotes: "&" "<" ">" '"' and "'" as their entities
// (an "&" that starts a character reference's text too, so the text reads back as written),
// other bytes 32..126 as themselves, and every byte outside 32..126 as "&#x" + two
// upper-case hex digits + ";".
std::string EscapeXmlValue(std::string_view value);

// Appends ` name="value"`, or ` name='value'` when the value holds a double quote.
void AppendXmlAttribute(std::string& out, std::string_view name, std::string_view value);

// The UTF-8 byte-order mark that some editors put before the first byte of a text file.
// It belongs to the file, not to the document: a reader passes over it there, and only
// there (a second one, or one after white space, is text outside the root).
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// How many bytes of a leading UTF-8 byte-order mark the text begins with: 3, or 0.
size_t ByteOrderMarkSize(std::string_view text);

// The text with CR LF and lone CR line ends turned into LF, as a file opened as text
// reads on Windows and as XML asks of a parser.
std::string NormaliseLineEnds(std::string_view text);

// The file's bytes with CR LF and lone CR line ends turned into LF. False for anything that
// is not a readable regular file of at most kMaxXmlFileBytes.
inline constexpr size_t kMaxXmlFileBytes = 16u << 20;
bool ReadXmlFile(const char* path, std::string& text);

// Writes the bytes as the whole file (platform/OutputFile.h: a regular file is replaced
// whole or left as it was; a device or pipe is written into). False when the file cannot be
// created or a byte of it cannot be written (a full disk included).
bool WriteXmlFile(const char* path, std::string_view bytes);

} // namespace veltrane
