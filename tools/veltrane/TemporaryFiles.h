// The hidden files the host writes beside its outputs: every output is first written to
// ".NAME.tmpPID-N" in the target's folder and renamed over NAME once complete. The process
// notes each temporary file while it exists, so that a run ended at once (a second Ctrl-C)
// still removes them; a run killed outright leaves them behind, and the next run writing the
// same outputs removes them once the process that made them is gone.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace veltrane::host {

struct TemporaryFile {
    std::string path;
    int fd = -1; // open for writing; the caller closes it
};

// Creates a fresh temporary file beside `target`, exclusively (two writers never share one),
// with the permissions the user's umask allows, and notes it. Throws HostError.
TemporaryFile CreateTemporaryBeside(const std::string& target);

// Renames the temporary file over `target` and forgets it; answers 0, or the system's error
// number after removing the temporary file.
int CommitTemporary(const std::string& temporary, const std::string& target) noexcept;

// Removes the temporary file and forgets it.
void DiscardTemporary(const std::string& temporary) noexcept;

// Removes every temporary file noted now and lets no other be created or renamed: the last
// step of a process that ends at once. Safe from any thread; never returns the lock.
void RemoveTemporariesForExit() noexcept;

// What a temporary file's name says: the file it was to become and the process writing it.
struct TemporaryName {
    std::string target; // a file name in the same folder
    pid_t pid = 0;
};
std::optional<TemporaryName> ParseTemporaryName(const std::string& name);

// Removes the temporary files in `folder` whose target `isTarget` accepts and whose process is
// no longer running; answers how many. Files it cannot remove are left alone.
int RemoveStaleTemporaries(const std::filesystem::path& folder,
                           const std::function<bool(const std::string& target)>& isTarget);
// The same for the temporary files of one target.
int RemoveStaleTemporariesOf(const std::string& target);

} // namespace veltrane::host
