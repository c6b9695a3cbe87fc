// The desktop default's help and web pages: handed to the desktop's opener.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/DesktopUserInterface.h"

extern char** environ;

namespace veltrane::platform {

namespace {

// Starts xdg-open on `target` in the background of a short-lived shell, so the host never
// waits for the page to close; true when the opener was found and started. Without a
// display nothing is started: there would be nobody to see the page.
bool OpenWithDesktop(const char* target) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (target == nullptr || *target == '\0' ||
        ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0'))) {
        return false;
    }
    // The target travels as an argument, never inside the script, so no byte of it is read
    // by the shell.
    const char* script = "command -v xdg-open >/dev/null 2>&1 || exit 127\n"
                         "xdg-open \"$1\" </dev/null >/dev/null 2>&1 &\n";
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),   const_cast<char*>(script),
                    const_cast<char*>("sh"), const_cast<char*>(target), nullptr};
    pid_t shell = 0;
    if (posix_spawn(&shell, "/bin/sh", nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    int status = 0;
    while (waitpid(shell, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool DesktopUserInterface::OpenHelpPage(HWND, const char* page) noexcept {
    return OpenWithDesktop(page);
}

bool DesktopUserInterface::OpenWebPage(HWND, const char* address) noexcept {
    return OpenWithDesktop(address);
}

} // namespace veltrane::platform
