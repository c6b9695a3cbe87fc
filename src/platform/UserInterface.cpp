/*
 * Holds the installed user interface in an atomic pointer. When none is installed, calls fall back
 * to one function-local desktop default.
 */
#include "platform/UserInterface.h"

#include <atomic>

#include "platform/DesktopUserInterface.h"

namespace veltrane::platform {

namespace {

std::atomic<UserInterface*> g_installedInterface{nullptr};

} // namespace

UserInterface& CurrentUserInterface() noexcept {
    if (UserInterface* installed = g_installedInterface.load()) {
        return *installed;
    }
    // Stateless, so one shared object serves every thread.
    static DesktopUserInterface desktop;
    return desktop;
}

UserInterface* SetUserInterface(UserInterface* ui) noexcept {
    return g_installedInterface.exchange(ui);
}

std::vector<std::string> FilterStrings(const char* filter) {
    std::vector<std::string> strings;
    if (filter == nullptr) {
        return strings;
    }
    // Each step skips the string just copied and its NUL. "Text\0*.txt\0\0" gives "Text" and
    // "*.txt" and stops at the closing empty string.
    for (const char* s = filter; *s != '\0'; s += strings.back().size() + 1) {
        strings.emplace_back(s);
    }
    return strings;
}

} // namespace veltrane::platform
