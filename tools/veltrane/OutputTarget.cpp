#include "OutputTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "HostError.h"
#include "InheritedDescriptors.h"
#include "StandardDescriptors.h"
#include "TextMatch.h"
#include "platform/OutputPath.h"

namespace veltrane::host {

namespace {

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

// Refuses a descriptor of the process's that cannot take the bytes: closed (a standard one
// the process was started without included, and one the program opened for itself, which
// the user's command line cannot have meant), or open for reading only.
void CheckWritableDescriptor(int fd, const std::string& path) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || StandardDescriptorWasClosed(fd) || !DescriptorWasInherited(fd)) {
        throw HostError("cannot write " + path + ": " + DescriptorName(fd) + " is closed");
    }
    if ((flags & O_ACCMODE) == O_RDONLY) {
        throw HostError("cannot write " + path + ": " + DescriptorName(fd) +
                        " is open for reading only");
    }
}

} // namespace

namespace {

// The file a resolved path finally names; throws where its links could not be followed.
std::string FinalFile(const platform::OutputPath& resolved) {
    if (resolved.error != 0) {
        throw HostError("cannot follow the link " + Quoted(resolved.path) + ": " +
                        std::strerror(resolved.error));
    }
    return resolved.path;
}

} // namespace

std::string FinalLinkTarget(const std::string& path) {
    return FinalFile(platform::OutputPath::Resolve(path));
}

OutputTarget OutputTarget::Find(const std::string& path, const std::string& what) {
    // The links are followed once, for the descriptor and for the file alike.
    const platform::OutputPath resolved = platform::OutputPath::Resolve(path);
    if (resolved.descriptor >= 0) {
        CheckWritableDescriptor(resolved.descriptor, path);
        return {Kind::Stream, path, std::nullopt, resolved.descriptor};
    }
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        // Nothing there, or a link that leads nowhere yet: the file it names is made.
        return {Kind::File, FinalFile(resolved), std::nullopt};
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
    return {Kind::File, FinalFile(resolved),
            ReplacedFile{status.st_mode & 07777, status.st_uid, status.st_gid}};
}

bool OutputTarget::IsStream(const std::string& path) {
    if (platform::OutputPath::Resolve(path).descriptor >= 0) {
        return true;
    }
    struct stat status {};
    return stat(path.c_str(), &status) == 0 &&
           (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode));
}

} // namespace veltrane::host
