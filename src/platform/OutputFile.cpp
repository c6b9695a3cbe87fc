// Linux: the output's node decides how it is written (OutputFile.h).
#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

namespace veltrane::platform {

namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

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

// The file that `path` finally names: each symbolic link on the way is followed (its text
// taken relative to the link's folder), so that the link itself is never replaced. Empty
// when the chain loops or cannot be read.
std::string FinalTarget(std::string path) {
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        std::string text(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = readlink(path.c_str(), text.data(), text.size());
        if (length < 0 || static_cast<size_t>(length) >= text.size()) {
            return {};
        }
        text.resize(static_cast<size_t>(length));
        const size_t slash = path.find_last_of('/');
        path = text.starts_with('/') || slash == std::string::npos
                   ? text
                   : path.substr(0, slash + 1) + text;
    }
    errno = ELOOP;
    return {};
}

// A fresh, exclusive, hidden file beside `target`; -1 when none can be made.
int CreateBeside(const std::string& target, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "." + name + ".part" + std::to_string(getpid()) + "-" +
                    std::to_string(counter++);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Complete or untouched: written beside the target and renamed over it. The new file takes
// the permission bits of the one it replaces; a new one gets what the umask allows.
// `mode`: the permission bits of the file replaced, none for a new one.
bool ReplaceRegularFile(const std::string& target, const void* data, size_t size,
                        std::optional<mode_t> mode) {
    std::string temporary;
    const int fd = CreateBeside(target, temporary);
    if (fd < 0) {
        return false;
    }
    // On disk before the rename, so that a crash leaves the old file or the new one whole.
    const bool written =
        WriteAll(fd, data, size) && (!mode || fchmod(fd, *mode) == 0) && fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = close(fd) == 0;
    if (written && closed && std::rename(temporary.c_str(), target.c_str()) == 0) {
        return true;
    }
    const int error = written ? errno : writeError;
    unlink(temporary.c_str());
    errno = error;
    return false;
}

} // namespace

bool WriteOutputFile(const char* path, const void* data, size_t size) noexcept {
    try {
        if (path == nullptr || path[0] == '\0') {
            errno = ENOENT;
            return false;
        }
        struct stat status {};
        const bool exists = stat(path, &status) == 0; // through every link
        if (exists && !S_ISREG(status.st_mode)) {
            if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) {
                return WriteIntoDevice(path, data, size);
            }
            errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        // A file that we may not write is not ours to replace either, as with ">" or cp.
        if (exists && access(path, W_OK) != 0) {
            return false;
        }
        const std::string target = FinalTarget(path);
        return !target.empty() &&
               ReplaceRegularFile(target, data, size,
                                  exists ? std::optional<mode_t>(status.st_mode & 07777)
                                         : std::nullopt);
    } catch (...) {
        errno = ENOMEM;
        return false;
    }
}

} // namespace veltrane::platform
