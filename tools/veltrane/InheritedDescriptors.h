// The descriptors the process was started with. Any other open descriptor is one the
// program opened for itself (the interrupt's pipe, a temporary file, a lock), and a path that
// names it (/dev/fd/N) is no output the user could have meant: it is refused as a closed one
// is, so that the user's bytes never reach the program's own plumbing.
#pragma once

namespace veltrane::host {

// Call first thing in main, before anything opens a file or starts a thread. Without a
// readable /proc/self/fd nothing is noted, and every descriptor counts as inherited: such a
// system has no /dev/fd entries to name them by either.
void NoteInheritedDescriptors() noexcept;

// Whether `fd` was open when the process started; true for every descriptor where nothing
// was noted (a test in-process, or no /proc).
bool DescriptorWasInherited(int fd) noexcept;

} // namespace veltrane::host
