#include "StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace veltrane::host {
namespace {

std::atomic<unsigned> g_closed{0}; // bit n: descriptor n was missing

} // namespace

void HoldMissingStandardDescriptors() noexcept {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        g_closed |= 1u << fd;
        // open takes the lowest free number, which is this one: the lower ones are open.
        const int held = open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY));
        if (held >= 0 && held != fd) {
            close(held); // cannot happen while the lower numbers are open; never keep a stray
        }
    }
}

bool StandardDescriptorWasClosed(int fd) noexcept {
    return fd >= STDIN_FILENO && fd <= STDERR_FILENO && (g_closed.load() & (1u << fd)) != 0;
}

std::string DescriptorName(int fd) {
    switch (fd) {
    case STDIN_FILENO:
        return "standard input";
    case STDOUT_FILENO:
        return "standard output";
    case STDERR_FILENO:
        return "standard error";
    default:
        return "descriptor " + std::to_string(fd);
    }
}

} // namespace veltrane::host
