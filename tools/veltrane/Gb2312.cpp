#include "Gb2312.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace veltrane::host {
namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
}

// Without a GB2312 converter (a C library built without its conversion modules) ASCII still
// reads as itself and everything else shows as escapes.
std::string EscapeNonAscii(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            AppendEscaped(out, byte);
        }
    }
    return out;
}

} // namespace

std::string Gb2312ToUtf8(std::string_view text) {
    iconv_t converter = iconv_open("UTF-8", "GB2312");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return EscapeNonAscii(text);
    }
    std::string out;
    // A two-byte GB2312 character becomes three UTF-8 bytes, ASCII stays one byte.
    char buffer[256];
    auto* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* next = buffer;
        size_t room = sizeof buffer;
        const size_t done = iconv(converter, &in, &inLeft, &next, &room);
        out.append(buffer, static_cast<size_t>(next - buffer));
        if (done != static_cast<size_t>(-1) || errno == E2BIG) {
            continue;
        }
        // EILSEQ (not GB2312) or EINVAL (cut off at the end): show the byte, step over it
        // and start the converter afresh.
        AppendEscaped(out, static_cast<unsigned char>(*in));
        ++in;
        --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(converter);
    return out;
}

} // namespace veltrane::host
