/*
 * Reads a whole file in 64 KiB chunks. It answers 0 or the error number, and never leaves part of
 * a file in the buffer.
 */
#include "FileBytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace veltrane::host {

int ReadFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return errno;
    }
    // Closed on every way out, a bad_alloc of the bytes included.
    const struct Closing {
        int fd;
        ~Closing() { close(fd); }
    } closing{fd};
    char chunk[65536];
    for (;;) {
        // A read interrupted by a signal comes back with EINTR and is tried again.
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got > 0) {
            bytes.append(chunk, static_cast<size_t>(got));
        } else if (got == 0) {
            return 0;
        } else if (errno != EINTR) {
            const int error = errno;
            // Bytes from earlier chunks are dropped, so a failed read never looks like a shorter
            // file.
            bytes.clear();
            return error;
        }
    }
}

} // namespace veltrane::host
