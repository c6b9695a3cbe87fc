/*
 * Builds a well-formed document text from fuzzer decisions by appending pieces to one string.
 * StartTag pushes each element it leaves open onto a stack of names, and the main loop of
 * MakeXmlDocument closes them last-opened first, so tags always nest. Nesting stops at kMaxOpen,
 * where StartTag writes only empty elements. Once the input is used up every read answers zero and
 * the loop takes the closing branch, so each document ends with all elements closed.
 */
#include "XmlDocumentMaker.h"

#include <cstdio>
#include <vector>

#include "presets/XmlDocument.h"

namespace veltrane::fuzz {

namespace {

// Documents nest as deep as the readers allow and no deeper: every one must be read.
constexpr size_t kMaxOpen = XmlDocument::kMaxDepth;

void Space(FuzzInput& in, std::string& out, bool required) {
    static const char* const kSpaces[] = {"", " ", "\t", "\n", "\r\n", "  \n  "};
    const char* space = kSpaces[in.Byte() % 6];
    // When a separator is required and the empty spelling is drawn, a single blank is used
    // instead, so names and attributes never run together.
    out += (required && *space == '\0') ? " " : space;
}

std::string Name(FuzzInput& in) {
    static const char kStart[] = "abcPQR_\xB7\xD7";
    static const char kRest[] = "abcPQR_\xB7\xD7-.:09";
    // Subtracting one from sizeof keeps the table's terminating NUL out of the draw. Names are one
    // to four characters long.
    std::string name(1, kStart[in.Byte() % (sizeof kStart - 1)]);
    for (int length = in.Byte() % 4; length > 0; --length) {
        name += kRest[in.Byte() % (sizeof kRest - 1)];
    }
    return name;
}

// One byte of a value or text in one of its spellings; quote is the value's quote, or 0
// in text.
void Byte(FuzzInput& in, std::string& out, char quote) {
    const uint8_t c = in.Byte();
    // Both reads happen before the NUL check, so every call takes two input bytes whatever it
    // writes.
    const uint8_t how = in.Byte() % 4;
    char reference[16];
    if (c == 0) {
        return; // nothing spells a NUL
    }
    // For example, c 0x3C with how 1 gives "&#x3C;", and c 9 with how 2 gives "&#009;". An
    // ampersand drawn with how 0 is also written as a hexadecimal reference.
    if (how == 1 || (how == 0 && c == '&')) {
        std::snprintf(reference, sizeof reference, "&#x%X;", c);
        out += reference;
    } else if (how == 2) {
        std::snprintf(reference, sizeof reference, "&#%03u;", c);
        out += reference;
    } else if (c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') {
        static const char* const kEntities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
        const std::string_view entity = c == '&'   ? kEntities[0]
                                        : c == '<' ? kEntities[1]
                                        : c == '>' ? kEntities[2]
                                        : c == '"' ? kEntities[3]
                                                   : kEntities[4];
        // A quote other than the value's, and ">" where no "]]" comes before it, may
        // stand for themselves too.
        const bool raw = (c == '>' && (out.size() < 2 || out.substr(out.size() - 2) != "]]")) ||
                         ((c == '"' || c == '\'') && quote != 0 && c != quote);
        out += raw && how == 3 ? std::string(1, static_cast<char>(c)) : std::string(entity);
    } else if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
        out += static_cast<char>(c);
    } else {
        // Any other control character gets a two-digit hexadecimal reference, such as "&#x01;" for
        // 0x01.
        std::snprintf(reference, sizeof reference, "&#x%02X;", c);
        out += reference;
    }
}

void Comment(FuzzInput& in, std::string& out) {
    out += "<!--";
    for (int length = in.Byte() % 8; length > 0; --length) {
        const uint8_t c = in.Byte();
        // Comment text is zero to seven bytes. A dash that follows a dash, including one right
        // after the opening "<!--", is written as x, as is any control character other than tab,
        // line feed and carriage return.
        const bool control = c < 0x20 && c != '\t' && c != '\n' && c != '\r';
        // No "--" inside and no "-" at the end.
        out += control || (c == '-' && out.back() == '-') ? 'x' : static_cast<char>(c);
    }
    // A closing dash would make "--->", so a blank goes between it and the terminator.
    if (out.back() == '-') {
        out += ' ';
    }
    out += "-->";
}

void StartTag(FuzzInput& in, std::string& out, std::vector<std::string>& open) {
    const std::string name = Name(in);
    out += "<" + name;
    std::vector<std::string> names;
    for (int count = in.Byte() % 4; count > 0; --count) {
        std::string attribute = Name(in);
        // A repeated attribute name is dropped, but it still uses up its input and one of the up
        // to three attribute turns.
        bool repeated = false;
        for (const std::string& other : names) {
            repeated = repeated || other == attribute;
        }
        if (repeated) {
            continue;
        }
        names.push_back(attribute);
        Space(in, out, true);
        out += attribute;
        Space(in, out, false);
        out += '=';
        Space(in, out, false);
        const char quote = in.Flag() ? '\'' : '"';
        out += quote;
        for (int length = in.Byte() % 6; length > 0; --length) {
            Byte(in, out, quote);
        }
        out += quote;
    }
    Space(in, out, false);
    if (in.Flag() || open.size() >= kMaxOpen) {
        out += "/>";
    } else {
        out += ">";
        open.push_back(name);
    }
}

} // namespace

std::string MakeXmlDocument(FuzzInput& in) {
    std::string out;
    if (in.Flag()) {
        out += "<?xml version=";
        out += in.Flag() ? "'1.0'" : "\"1.10\"";
        if (in.Flag()) {
            out += " encoding=\"GB2312\"";
        }
        if (in.Flag()) {
            out += in.Flag() ? " standalone='no'" : " standalone=\"yes\"";
        }
        Space(in, out, false);
        out += in.Flag() ? "?>" : ">"; // the saver's template closes it with ">"
    }
    for (int count = in.Byte() % 3; count > 0; --count) {
        Space(in, out, false);
        Comment(in, out);
    }
    Space(in, out, false);
    std::vector<std::string> open;
    StartTag(in, out, open);
    while (!open.empty()) {
        // With no input left the branch is always the closing one, so the loop ends after one pass
        // per open element.
        switch (in.Remaining() == 0 ? 0 : in.Byte() % 5) {
        case 0:
            out += "</" + open.back();
            Space(in, out, false);
            out += ">";
            open.pop_back();
            break;
        case 1:
            StartTag(in, out, open);
            break;
        case 2:
            Comment(in, out);
            break;
        case 3:
            for (int length = in.Byte() % 6; length > 0; --length) {
                Byte(in, out, 0);
            }
            break;
        default:
            Space(in, out, true);
            break;
        }
    }
    Space(in, out, false);
    if (in.Flag()) {
        Comment(in, out);
        Space(in, out, false);
    }
    return out;
}

} // namespace veltrane::fuzz
