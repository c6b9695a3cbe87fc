#include "presets/XmlText.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "platform/OutputFile.h"

namespace veltrane {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Asked through the C library's narrow call, which reads the path's bytes as fopen does
// (the ANSI code page on Windows, the bytes themselves elsewhere). A path object would
// convert them its own way and miss names that fopen finds, 0x92 under code page 1252
// among them.
bool IsRegularFile(const char* path) {
    struct stat status {};
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

std::string EscapeXmlValue(std::string_view value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        // Every "&" is escaped, also one that starts text looking like a character
        // reference: copied unchanged, a name holding the text "&#x41;" would read back as
        // "A".
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (c == '\'') {
            out += "&apos;";
        } else if (c >= 32 && c <= 126) {
            out += static_cast<char>(c);
        } else {
            out += "&#x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            out += ';';
        }
    }
    return out;
}

size_t ByteOrderMarkSize(std::string_view text) {
    return text.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
}

void AppendXmlAttribute(std::string& out, std::string_view name, std::string_view value) {
    const char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
    out += ' ';
    out += name;
    out += '=';
    out += quote;
    out += EscapeXmlValue(value);
    out += quote;
}

std::string NormaliseLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            out += '\n';
        }
    }
    return out;
}

bool ReadXmlFile(const char* path, std::string& text) {
    text.clear();
    // A directory, a pipe or a device is no preset file; a pipe could also wait forever.
    if (path == nullptr || !IsRegularFile(path)) {
        return false;
    }
    File file(std::fopen(path, "rb"));
    if (!file) {
        return false;
    }
    std::string raw;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        if (raw.size() + got > kMaxXmlFileBytes) {
            return false;
        }
        raw.append(chunk, got);
    }
    if (std::ferror(file.get())) {
        return false;
    }
    text = NormaliseLineEnds(raw);
    return true;
}

bool WriteXmlFile(const char* path, std::string_view bytes) {
    return platform::WriteOutputFile(path, bytes.data(), bytes.size());
}

} // namespace veltrane
