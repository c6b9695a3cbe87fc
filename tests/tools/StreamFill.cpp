/*
 * Fills the stream behind a descriptor without changing that descriptor's blocking mode. It writes
 * 4096-byte blocks through a second open file, or sends them without waiting on a duplicate
 * socket, until a write takes nothing or fails.
 */
#include "StreamFill.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace veltrane::host::test {

void FillStream(int fd) {
    char path[40];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    int own = open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // Reopening through /proc fails for a socket, so a duplicate is used instead.
    const bool socket = own < 0; // a socket has no second open file
    if (socket) {
        own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    }
    if (own < 0) {
        return;
    }
    const std::string block(4096, '.');
    while ((socket ? send(own, block.data(), block.size(), MSG_DONTWAIT)
                   : write(own, block.data(), block.size())) > 0) {
    }
    close(own);
}

} // namespace veltrane::host::test
