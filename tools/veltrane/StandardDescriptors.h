// The standard descriptors a process may be started without ("veltrane ... >&-"). Left
// free, descriptor 1 would go to the next file or pipe the program opens, and text meant for
// standard output would land in it. So each missing one is held, for the life of the
// process, by /dev/null opened the wrong way round: the number is taken, and reading or
// writing it still fails with EBADF, as on a closed descriptor.
#pragma once

#include <string>

namespace veltrane::host {

// Call first thing in main, before anything opens a file or starts a thread.
void HoldMissingStandardDescriptors() noexcept;

// Whether descriptor 0, 1 or 2 was missing when the process started.
bool StandardDescriptorWasClosed(int fd) noexcept;

// "standard output", "standard error", "standard input", or "descriptor N".
std::string DescriptorName(int fd);

} // namespace veltrane::host
