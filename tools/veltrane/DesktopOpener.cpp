#include "DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace veltrane::host {

bool OpenOnDesktop(const std::string& target) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (target.empty() ||
        ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0'))) {
        return false;
    }
    // The target is an argument of the script, never part of it; the short-lived shell
    // leaves the opener running in the background.
    const char* script = "command -v xdg-open >/dev/null 2>&1 || exit 127\n"
                         "xdg-open \"$1\" </dev/null >/dev/null 2>&1 &\n";
    char* argv[] = {const_cast<char*>("sh"),           const_cast<char*>("-c"),
                    const_cast<char*>(script),         const_cast<char*>("sh"),
                    const_cast<char*>(target.c_str()), nullptr};
    pid_t shell = 0;
    if (posix_spawn(&shell, "/bin/sh", nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    int status = 0;
    while (waitpid(shell, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace veltrane::host
