#include "platform/OutputPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace veltrane::platform {

namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

// The folder a path's last name lies in, as text: "." for a bare name, "/" at the root.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool SameNode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The descriptor `path` names when its folder is this process's (or this thread's, which
// shares the table) descriptor folder and its name a number; -1 otherwise. Compared as
// nodes, so that every spelling of the folder (/dev/fd, /proc/self/fd, /proc/<pid>/fd, a
// link of one's own) is recognised.
int OwnDescriptor(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != name.npos) {
        return -1;
    }
    struct stat folder {};
    if (stat(FolderOf(path).c_str(), &folder) != 0) {
        return -1;
    }
    for (const char* own : {"/proc/self/fd", "/proc/thread-self/fd"}) {
        struct stat status {};
        if (stat(own, &status) == 0 && SameNode(folder, status)) {
            return std::stoi(name);
        }
    }
    return -1;
}

} // namespace

OutputPath OutputPath::Resolve(const std::string& path) {
    OutputPath result{path};
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        result.descriptor = OwnDescriptor(result.path);
        if (result.descriptor >= 0) {
            return result;
        }
        struct stat status {};
        if (lstat(result.path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return result;
        }
        std::string text(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = readlink(result.path.c_str(), text.data(), text.size());
        if (length < 0 || static_cast<size_t>(length) >= text.size()) {
            result.error = length < 0 ? errno : ENAMETOOLONG;
            return result;
        }
        text.resize(static_cast<size_t>(length));
        const size_t slash = result.path.find_last_of('/');
        result.path = text.starts_with('/') || slash == std::string::npos
                          ? text
                          : result.path.substr(0, slash + 1) + text;
    }
    result.error = ELOOP;
    return result;
}

} // namespace veltrane::platform
