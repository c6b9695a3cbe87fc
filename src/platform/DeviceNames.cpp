/*
 * Decides by string rules alone whether a path's last component is a reserved Windows device name,
 * matching letters in any case.
 */
#include "platform/DeviceNames.h"

#include <cctype>
#include <string_view>

namespace veltrane::platform {

namespace {

// Compares text with an all-capital word letter by letter, ignoring only the case of text; the
// lengths must match, so "COM" never matches "COM1".
bool SameLetters(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i]) {
            return false;
        }
    }
    return true;
}

// "COM1" .. "COM9", "LPT1" .. "LPT9".
bool IsNumberedPort(std::string_view base) {
    return base.size() == 4 &&
           (SameLetters(base.substr(0, 3), "COM") || SameLetters(base.substr(0, 3), "LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

} // namespace

bool IsReservedDeviceName(const char* path) noexcept {
    if (path == nullptr) {
        return false;
    }
    std::string_view name(path);
    // Either separator ends a folder, so "C:\\out/Con.txt" leaves "Con.txt".
    const size_t separator = name.find_last_of("/\\");
    if (separator != std::string_view::npos) {
        name.remove_prefix(separator + 1);
    }
    // The base stops at the first '.' or ':', so "con.txt" and "COM1:" give "con" and "COM1";
    // trailing blanks then go, so "NUL .txt" gives "NUL".
    std::string_view base = name.substr(0, name.find_first_of(".:"));
    while (!base.empty() && base.back() == ' ') {
        base.remove_suffix(1);
    }
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (SameLetters(base, device)) {
            return true;
        }
    }
    return IsNumberedPort(base);
}

} // namespace veltrane::platform
