#include "PresetFileText.h"

#include <tinyxml.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "FileBytes.h"
#include "HostError.h"
#include "TextMatch.h"

namespace veltrane::host {
namespace {

// What the module's preset file reader parses: the file's bytes after a leading UTF-8
// byte-order mark, with CR LF and lone CR line ends turned into LF. It stops at a NUL byte,
// as the C string handed to TinyXML does here.
std::string DocumentText(const std::string& file) {
    // A read that failed half way must not pass for a file whose values are all fine.
    std::string bytes;
    if (const int reason = ReadFileBytes(file, bytes); reason != 0) {
        throw HostError("preset file " + Quoted(file) +
                        " could not be read: " + std::strerror(reason));
    }
    const size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string text;
    text.reserve(bytes.size() - start);
    for (size_t i = start; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            text += bytes[i];
        } else if (i + 1 == bytes.size() || bytes[i + 1] != '\n') {
            text += '\n';
        }
    }
    return text;
}

// Blanks as atof and atoi pass over them.
bool OnlyBlanks(const char* text) {
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    return *text == '\0';
}

bool IsDecimal(const char* text) {
    char* end = nullptr;
    std::strtod(text, &end); // nan, inf and overflow read as atof reads them: judged later
    return end != text && OnlyBlanks(end);
}

// The whole number an int holds that the text is, as atoi reads it; none for any other text.
std::optional<long> WholeNumber(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || !OnlyBlanks(end) || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return std::nullopt;
    }
    return value;
}

// The text for a one-line message: bytes outside 32..126 (a line end in the value, a byte of
// a character reference) as \xHH, and no more than 40 bytes of it.
std::string Shown(const char* text) {
    std::string shown = "\"";
    size_t length = 0;
    for (; text[length] != '\0' && length < 40; ++length) {
        const auto byte = static_cast<unsigned char>(text[length]);
        if (byte >= 32 && byte <= 126) {
            shown += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    shown += text[length] != '\0' ? "\"..." : "\"";
    return shown;
}

enum class Form {
    Decimal, // any number strtod reads; its value is judged elsewhere
    Whole,   // a whole number an int holds
    Flag,    // a whole number that is 0 or 1
};

struct Checked {
    const char* attribute;
    Form form;
};

} // namespace

void CheckPresetFileText(const EffectDescription& effect, const std::string& file) {
    const std::string quoted = "preset file " + Quoted(file);
    TiXmlDocument document;
    // Legacy encoding: a character reference is one byte, as the module reads it.
    document.Parse(DocumentText(file).c_str(), nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlElement* root = document.Error() ? nullptr : document.FirstChildElement("Preset");
    if (root == nullptr) {
        throw HostError(quoted + " is no longer a preset file");
    }
    std::vector<const TiXmlElement*> elements;
    for (const TiXmlElement* element = root->FirstChildElement("parameter"); element != nullptr;
         element = element->NextSiblingElement()) {
        elements.push_back(element);
    }
    for (const ParamDesc& param : effect.params) {
        const std::string named = quoted + ": parameter " + std::to_string(param.index) + " " +
                                  Quoted(TrimBlanks(param.name));
        if (param.index < 0 || static_cast<size_t>(param.index) >= elements.size()) {
            throw HostError(named + " is no longer in the file");
        }
        const TiXmlElement& element = *elements[static_cast<size_t>(param.index)];
        std::vector<Checked> checks;
        switch (param.type) {
        case ParamType::Float:
            checks = {{"value", Form::Decimal}};
            break;
        case ParamType::Point:
            checks = {{"x", Form::Decimal}, {"y", Form::Decimal}};
            break;
        case ParamType::Choice:
        case ParamType::Int:
            checks = {{"value", Form::Whole}};
            break;
        case ParamType::Bool:
            checks = {{"value", Form::Flag}};
            break;
        }
        for (const Checked& check : checks) {
            const char* text = element.Attribute(check.attribute);
            if (text == nullptr) {
                throw HostError(named + ": its " + check.attribute + " attribute is missing");
            }
            if (check.form == Form::Decimal) {
                if (!IsDecimal(text)) {
                    throw HostError(named + ": " + check.attribute + "=" + Shown(text) +
                                    " is not a number");
                }
                continue;
            }
            const std::optional<long> whole = WholeNumber(text);
            if (!whole) {
                throw HostError(named + ": " + check.attribute + "=" + Shown(text) +
                                " is not a whole number in int's range");
            }
            // The module reads any whole number other than 0 as on, so only the text shows a
            // Bool that --set would refuse; the words are those of the other values refused.
            if (check.form == Form::Flag && *whole != 0 && *whole != 1) {
                throw HostError(named + ": " + std::to_string(*whole) + " is not 0 or 1");
            }
        }
    }
}

} // namespace veltrane::host
