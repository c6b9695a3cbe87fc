// What stands at an output path, and so how the host writes there. A regular file, or
// nothing yet, is replaced whole through a temporary file beside it (TemporaryFiles.h);
// through a symbolic link that file is the one the link finally leads to, and the link
// stays. A character device or a pipe is written into directly, as a shell's ">" would:
// "--sheet /dev/stdout | viewer" works and /dev/null stays a device. A folder, socket or
// block device is refused.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace veltrane::host {

struct OutputTarget {
    enum class Kind { File, Stream };
    Kind kind = Kind::File;
    // File: where the file goes, every link on the way followed (it may not exist yet).
    // Stream: the path as given.
    std::string path;
    std::optional<mode_t> mode; // File: the permission bits of the file it replaces

    // Throws HostError, naming the output as `what` ("output", "--sheet"), for a folder, a
    // socket, a block device, a link chain that loops, and a file the user may not write.
    static OutputTarget Find(const std::string& path, const std::string& what);
    // Whether `path` names a character device or a pipe that is there now.
    static bool IsStream(const std::string& path);
};

// The path a chain of symbolic links starting at `path` finally names (each link's text is
// taken relative to its folder); `path` itself when it is no link. Throws HostError when the
// chain loops or cannot be read.
std::string FinalLinkTarget(const std::string& path);

} // namespace veltrane::host
