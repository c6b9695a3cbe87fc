// What stands at an output path, and so how the host writes there. A regular file, or
// nothing yet, is replaced whole through a temporary file beside it (TemporaryFiles.h);
// through a symbolic link that file is the one the link finally leads to, and the link
// stays. A character device or a pipe is written into directly, as a shell's ">" would:
// "--sheet /dev/stdout | viewer" works and /dev/null stays a device. A path that names one of
// the process's own descriptors (/dev/stdout, /dev/fd/N) is written through that descriptor,
// whatever it is open on: "--sheet /dev/stdout >> log" appends to log and never replaces it.
// A folder, socket or block device is refused.
#pragma once

#include <sys/types.h>

#include <optional>
#include <ostream>
#include <string>

#include "StandardStreamUse.h"

namespace veltrane::host {

// What a replaced file hands on to the file that replaces it.
struct ReplacedFile {
    mode_t mode = 0; // permission bits
    uid_t owner = 0;
    gid_t group = 0;
};

struct OutputTarget {
    enum class Kind { File, Stream };
    Kind kind = Kind::File;
    // File: where the file goes, every link on the way followed (it may not exist yet).
    // Stream: the path as given.
    std::string path;
    std::optional<ReplacedFile> replaced; // File: the file there now, if any
    int descriptor = -1; // Stream: the process's own descriptor the path names, if any

    // Throws HostError, naming the output as `what` ("output", "--sheet"), for a folder, a
    // socket, a block device, a link chain that loops, a file the user may not write, and a
    // descriptor of the process's that is closed, open only for reading, or one the program
    // opened for itself (InheritedDescriptors.h).
    static OutputTarget Find(const std::string& path, const std::string& what);
    // Whether `path` names a character device or a pipe that is there now, or one of the
    // process's own descriptors: outputs that take the bytes as they come, under any name.
    static bool IsStream(const std::string& path);
};

// The path a chain of symbolic links starting at `path` finally names (each link's text is
// taken relative to its folder); `path` itself when it is no link. Throws HostError when the
// chain loops or cannot be read.
std::string FinalLinkTarget(const std::string& path);

} // namespace veltrane::host
