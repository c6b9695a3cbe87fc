/*
 * Trims blanks, compares text with only ASCII letters folded, reads a whole-text decimal index,
 * quotes text for messages, and counts the terminal columns of UTF-8 text by decoding each code
 * point from its lead byte and testing it against fixed wide ranges.
 */
#include "TextMatch.h"

#include <charconv>

namespace veltrane::host {
namespace {

// Only single bytes below 0x80 are blanks, so a UTF-8 character is never trimmed: "深度 " loses just
// its trailing space.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Bytes outside A–Z pass unchanged, so non-ASCII letters must match exactly.
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The ranges east-Asian terminals draw two columns wide (Hangul Jamo, CJK punctuation and
// ideographs, Hangul syllables, compatibility ideographs, full-width forms).
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

bool LooselyEqual(std::string_view name, std::string_view key) {
    // " 3D Twist" and "3d twist" trim to eight bytes each and then match letter by letter.
    return name == key || EqualsIgnoringAsciiCase(TrimBlanks(name), TrimBlanks(key));
}

std::optional<int> ParseIndex(std::string_view text) {
    text = TrimBlanks(text);
    // from_chars would take a leading '-', so any non-digit first byte is refused here: "-1" and
    // "+1" give nothing.
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An out-of-range value ("99999999999") or trailing text ("3x") gives nothing.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

int DisplayWidth(std::string_view utf8) {
    int width = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // A lead byte of 0xE6 means three bytes; the mask 0x7F >> 3 keeps its low four bits.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // A sequence cut short by the end of the text uses only the bytes present; the index then
        // passes the end and the loop stops.
        for (int k = 1; k < length && i + k < utf8.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        // "深度 " counts 2 + 2 + 1 = 5 columns.
        width += IsWide(c) ? 2 : 1;
        i += static_cast<size_t>(length);
    }
    return width;
}

} // namespace veltrane::host
