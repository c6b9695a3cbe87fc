/*
 * Collects everything a writer sends through a named pipe or an already open descriptor into one
 * string.
 */
#include "support/PipeReader.h"

#include <fcntl.h>
#include <unistd.h>

namespace veltrane::test {

std::string ReadPipe(const std::string& path, const std::atomic<bool>& done) {
    // A non-blocking open of a FIFO for reading succeeds even with no writer yet, and reads then
    // return at once; a path that fails to open yields an empty string.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    std::string bytes;
    char chunk[4096];
    for (bool last = false; fd >= 0;) {
        // Sampled before the read: once done is seen, the writer's bytes are already in the pipe,
        // so the next empty read means the pipe is drained.
        const bool finished = done.load();
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got > 0) {
            bytes.append(chunk, static_cast<size_t>(got));
        } else if (last) {
            break;
        } else {
            last = finished; // one more pass after the writer is gone drains the pipe
            usleep(1000);
        }
    }
    if (fd >= 0) {
        close(fd);
    }
    return bytes;
}

std::string ReadToEnd(int fd) {
    std::string bytes;
    char chunk[4096];
    // Blocks on each read and stops at end of file or on an error; the descriptor stays open for
    // the caller.
    for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) {
        bytes.append(chunk, static_cast<size_t>(got));
    }
    return bytes;
}

} // namespace veltrane::test
