#include "OutputTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "HostError.h"
#include "TextMatch.h"

namespace veltrane::host {

namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

// What a node that takes no file is called, or null for a regular file, a character device
// and a pipe.
const char* RefusedKind(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    return nullptr;
}

} // namespace

std::string FinalLinkTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat status {};
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        std::string text(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = readlink(current.c_str(), text.data(), text.size());
        if (length < 0 || static_cast<size_t>(length) >= text.size()) {
            throw HostError("cannot follow the link " + Quoted(current) + ": " +
                            std::strerror(length < 0 ? errno : ENAMETOOLONG));
        }
        text.resize(static_cast<size_t>(length));
        const size_t slash = current.find_last_of('/');
        current = text.starts_with('/') || slash == std::string::npos
                      ? text
                      : current.substr(0, slash + 1) + text;
    }
    throw HostError("cannot follow the link " + Quoted(path) + ": " + std::strerror(ELOOP));
}

OutputTarget OutputTarget::Find(const std::string& path, const std::string& what) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        // Nothing there, or a link that leads nowhere yet: the file it names is made.
        return {Kind::File, FinalLinkTarget(path), std::nullopt};
    }
    if (const char* kind = RefusedKind(status.st_mode)) {
        throw HostError(what + " " + Quoted(path) + " is " + kind + "; give a file name");
    }
    if (!S_ISREG(status.st_mode)) {
        return {Kind::Stream, path, std::nullopt};
    }
    // A file the user may not write is not ours to replace either, as with ">" or cp.
    if (access(path.c_str(), W_OK) != 0) {
        throw HostError("cannot write " + path + ": " + std::strerror(errno));
    }
    return {Kind::File, FinalLinkTarget(path), status.st_mode & 07777};
}

bool OutputTarget::IsStream(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 &&
           (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode));
}

} // namespace veltrane::host
