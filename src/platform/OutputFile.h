// Writing a whole file to a path the user named, whatever stands there. A regular file (or
// none) is complete or untouched: the bytes go to a fresh file beside it that is renamed over
// it once written, and that file takes the old one's permission bits (and, where the system
// lets the writer hand them on, its owner and group). Through a symbolic
// link the link stays: the file it finally leads to is the one replaced (or created, for a
// link that leads nowhere yet). A device or pipe is written into directly, as a shell's ">"
// would; on Windows so is a reserved device name (NUL, CON, COM1, "nul.txt" ...), which is
// never renamed over. On Linux a path that names one of the process's own descriptors
// ("/dev/stdout", "/dev/fd/3") is written through that descriptor (OutputPath.h). A folder,
// socket or block device is refused.
#pragma once

#include <cstddef>

namespace veltrane::platform {

// True once every byte stands at `path`. False when nothing could be written or a byte was
// lost (a full disk included); a regular file is then as it was before.
bool WriteOutputFile(const char* path, const void* data, size_t size) noexcept;

// Linux, for the files the module keeps for itself (the registry's values): written as
// WriteOutputFile writes a regular file, but only where a regular file (or nothing) stands.
// Anything else there (a FIFO, whose open would wait for a reader, a device, a folder, one of
// the process's descriptors) is refused with errno set and is never opened; the rename that
// puts the new file in place opens nothing either, so a FIFO swapped in meanwhile is replaced.
bool WriteRegularFile(const char* path, const void* data, size_t size) noexcept;

} // namespace veltrane::platform
