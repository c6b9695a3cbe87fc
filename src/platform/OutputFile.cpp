// Linux: the output's node decides how it is written (OutputFile.h).
#include "platform/OutputFile.h"

#include "platform/OutputPath.h"
#include "platform/TemporaryBeside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

namespace veltrane::platform {

namespace {

bool WriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// A character device or a pipe takes the bytes as they come: it cannot be replaced.
bool WriteIntoDevice(const char* path, const void* data, size_t size) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, data, size);
    const int writeError = errno;
    const bool closed = close(fd) == 0;
    if (!written) {
        errno = writeError; // ENOSPC from a full device, EPIPE from a pipe without reader
    }
    return written && closed;
}

// The old file's owner, group and permission bits go to its replacement, as writing into it
// would have kept them. The owner can only be handed on by root (and the group by a member):
// where the system refuses, the new file stays the writer's. Owner first, since changing it
// clears set-id bits.
bool TakeOver(int fd, const struct stat& old) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Not ours to give: the file is the writer's, as any new file would be.
    }
    return fchmod(fd, old.st_mode & 07777) == 0;
}

// Complete or untouched: written beside the target and renamed over it. The new file takes
// over the one it replaces (`old`, none for a new file); a new one gets what the umask allows.
// The temporary file stays open, and so locked, until it is renamed or removed: a clean-up
// that another writer of this target runs meanwhile leaves it alone (TemporaryBeside.h).
bool ReplaceRegularFile(const std::string& target, const void* data, size_t size,
                        const std::optional<struct stat>& old) {
    RemoveStaleTemporariesOf(target); // those a killed writer of this target left
    std::string temporary;
    const int fd = CreateLockedTemporary(target, temporary);
    if (fd < 0) {
        return false;
    }
    // On disk before the rename, so that a crash leaves the old file or the new one whole.
    const bool written = WriteAll(fd, data, size) && (!old || TakeOver(fd, *old)) && fsync(fd) == 0;
    const int error = written && std::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
    if (error != 0) {
        unlink(temporary.c_str());
    }
    // The bytes were synced: a close that fails now has nothing left to lose.
    close(fd);
    errno = error;
    return error == 0;
}

// Where `streams` is false, only a regular file (or none) is written: a descriptor's name, a
// device or a pipe is refused like a folder, without being opened.
bool WriteFile(const char* path, const void* data, size_t size, bool streams) {
    if (path == nullptr || path[0] == '\0') {
        errno = ENOENT;
        return false;
    }
    // A descriptor of our own is written through as it stands: at its offset, or at the
    // end where it was opened to append.
    const OutputPath resolved = OutputPath::Resolve(path);
    if (resolved.descriptor >= 0) {
        if (!streams) {
            errno = EINVAL;
            return false;
        }
        return WriteAll(resolved.descriptor, data, size);
    }
    struct stat status {};
    const bool exists = stat(path, &status) == 0; // through every link
    if (exists && !S_ISREG(status.st_mode)) {
        if (streams && (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))) {
            return WriteIntoDevice(path, data, size);
        }
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    // A file that we may not write is not ours to replace either, as with ">" or cp.
    if (exists && access(path, W_OK) != 0) {
        return false;
    }
    if (resolved.error != 0) {
        errno = resolved.error;
        return false;
    }
    return ReplaceRegularFile(resolved.path, data, size,
                              exists ? std::optional<struct stat>(status) : std::nullopt);
}

} // namespace

bool WriteOutputFile(const char* path, const void* data, size_t size) noexcept {
    try {
        return WriteFile(path, data, size, true);
    } catch (...) {
        errno = ENOMEM;
        return false;
    }
}

bool WriteRegularFile(const char* path, const void* data, size_t size) noexcept {
    try {
        return WriteFile(path, data, size, false);
    } catch (...) {
        errno = ENOMEM;
        return false;
    }
}

} // namespace veltrane::platform
