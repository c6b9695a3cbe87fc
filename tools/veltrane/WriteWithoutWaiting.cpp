#include "WriteWithoutWaiting.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "StandardStreamUse.h"

namespace veltrane::host {
namespace {

// Writes through `fd`, which must not wait, until everything went or the next write would
// wait (or fails).
bool WriteUntilFull(int fd, std::string_view bytes, bool socket) noexcept {
    while (!bytes.empty()) {
        const ssize_t wrote =
            socket ? send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
                   : write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(wrote));
    }
    return true;
}

// A second open file on what `fd` is open on, one that never waits; -1 when there is none
// (no /proc, no permission to open the terminal, a FIFO whose reader is gone).
// Setting O_NONBLOCK on `fd` instead would change the open file every sharer writes through.
int OpenWithoutWaiting(int fd) noexcept {
    char path[40];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

} // namespace

bool WriteWithoutWaiting(int fd, std::string_view bytes) noexcept {
    struct stat status = {};
    if (fstat(fd, &status) != 0) {
        return false;
    }
    if (S_ISREG(status.st_mode) || S_ISBLK(status.st_mode)) {
        return WriteUntilFull(fd, bytes, false); // a disk waits on no reader
    }
    if (S_ISSOCK(status.st_mode)) {
        return WriteUntilFull(fd, bytes, true);
    }
    const int own = OpenWithoutWaiting(fd);
    if (own >= 0) {
        const bool all = WriteUntilFull(own, bytes, false);
        close(own);
        return all;
    }
    if (errno == ENXIO) {
        return false; // a FIFO nobody reads any more
    }
    // No second open file to be had: one write, only if the stream has room now. A line
    // shorter than PIPE_BUF then goes whole at once, unless another thread fills the stream
    // in the moment between the two calls.
    pollfd room{fd, POLLOUT, 0};
    if (poll(&room, 1, 0) != 1 || (room.revents & POLLOUT) == 0) {
        return false;
    }
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    return wrote == static_cast<ssize_t>(bytes.size());
}

bool SayWithoutWaiting(std::string_view text) noexcept {
    return !StandardErrorIsTaken() && WriteWithoutWaiting(STDERR_FILENO, text);
}

bool ComplainWithoutWaiting(std::string_view text) noexcept {
    const int fd = ComplaintDescriptor();
    return fd >= 0 && WriteWithoutWaiting(fd, text);
}

} // namespace veltrane::host
