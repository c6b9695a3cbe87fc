// The hidden files the host writes beside its outputs: every output is first written to a
// temporary file in the target's folder, named and locked as the module's writer does
// (platform/TemporaryBeside.h), and renamed over the target once complete. The process notes
// each temporary file while it exists, holding its lock, so that a run ended at once (a second
// Ctrl-C) still removes them; a run killed outright leaves them behind, and the next run
// writing the same outputs removes them once no writer holds them.
// A library that writes a file for the host (the module's preset saver) writes into a scratch
// folder of the run's own, noted alike, which goes whole with everything the library put in it.
#pragma once

#include <functional>
#include <string>

namespace veltrane::host {

struct TemporaryFile {
    std::string path;
    int fd = -1; // open for writing; the caller closes it
};

// Creates a fresh temporary file beside `target`, exclusively (two writers never share one),
// with the permissions the user's umask allows, locks it and notes it. The lock is held by a
// copy of the descriptor until the file is committed or discarded, whenever the caller closes
// the one it was given. Where the folder is gone, `remakeFolder`, when given, is asked to make
// it again (answering whether it stands) and the file is created there. Throws HostError.
TemporaryFile CreateTemporaryBeside(const std::string& target,
                                    const std::function<bool()>& remakeFolder = {});

// Renames the temporary file over `target` and forgets it; answers 0, or the system's error
// number after removing the temporary file.
int CommitTemporary(const std::string& temporary, const std::string& target) noexcept;

// Removes the temporary file and forgets it.
void DiscardTemporary(const std::string& temporary) noexcept;

// A folder of the run's own (mode 0700, a fresh name) in the system's temporary folder, for
// files that a library writes on the host's behalf under names of its choosing (the module's
// preset saver writes a temporary file beside the file it is given, then renames it). Noted
// as the temporary files are, it goes whole, with whatever the library left in it, on every
// way out: when the object goes (a return, an exception, a stop after the first interrupt)
// and when the process ends at once. A run killed outright leaves it behind.
class ScratchFolder {
public:
    // Makes and notes the folder. Throws HostError.
    ScratchFolder();
    // Removes the folder with everything in it and forgets it.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Removes every temporary file and scratch folder noted now and lets no other be created,
// renamed or removed: the last step of a process that ends at once. Safe from any thread;
// never returns the lock.
void RemoveTemporariesForExit() noexcept;

} // namespace veltrane::host
