// What an output path finally names on Linux, decided in one place for the module's writer
// and the command-line host alike. Each symbolic link on the way is followed, its text taken
// relative to the link's folder, so that the link itself is never replaced. The walk stops at
// an entry of the process's own descriptor folder (/dev/stdout, /dev/fd/N, /proc/self/fd/N,
// /proc/<own pid>/fd/N, however many links lead there): such a path names a descriptor that
// is already open, perhaps on a file the shell opened with ">>", and is written through that
// descriptor, never reopened, truncated or renamed over.
#pragma once

#include <string>

namespace veltrane::platform {

struct OutputPath {
    // The last name the walk reached: the file to replace or create, the entry of the
    // descriptor, or the link that could not be followed.
    std::string path;
    int descriptor = -1; // the process's own descriptor the path names, or -1
    int error = 0;       // why the walk stopped early: ELOOP, or readlink's reason

    static OutputPath Resolve(const std::string& path);
};

} // namespace veltrane::platform
