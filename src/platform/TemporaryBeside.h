// The hidden file a whole output is written to before it is renamed over its target, named
// and locked by one rule for the module's writer and the command-line host alike.
//
// Name: "." + stem + "." + hash + "-" + unique + ".tmp", where the stem is the target's name
// cut to at most kStemBytes bytes on a UTF-8 character boundary, the hash is 16 hex digits of
// the whole name (FNV-1a, 64 bits) and the unique part 12 random hex digits. The name never
// passes 60 bytes, so it fits wherever the target's name fits (255 bytes). Everything before
// "-unique.tmp" is the target's key: the files that may be a target's temporaries are those
// whose key is the target's.
//
// Staleness: the writer holds an exclusive flock on its temporary file from creation until it
// is renamed or removed. A clean-up removes a regular file of our shape only when it takes
// that lock without waiting, and only when the name still names the file it locked. A lock
// belongs to the open file, not to a process id, so it says the same in every PID namespace
// that shares the folder; the kernel drops it when the writer dies.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::platform {

inline constexpr size_t kStemBytes = 24;

// The key of the temporary files of a target named `targetName` (a name, no folder).
std::string TemporaryKeyOf(std::string_view targetName);

// The key of `fileName` when it has the shape of a temporary file's name, else nothing.
std::optional<std::string_view> TemporaryKeyOfFile(std::string_view fileName);

// Creates a fresh temporary file beside `target` (a path), exclusively, with what the umask
// allows, and locks it. Answers a descriptor open for writing that holds the lock (keep it,
// or a dup of it, open until the file is renamed or removed) and sets `temporary` to its
// path; -1 with errno when none could be made.
int CreateLockedTemporary(const std::string& target, std::string& temporary);

// Removes the temporary files in `folder` ("" for the current one) whose key `isKey` accepts
// and whose writer no longer holds them; answers how many. A file it cannot open, lock or
// remove is left alone, as is a folder it cannot read.
int RemoveStaleTemporaries(const std::string& folder,
                           const std::function<bool(std::string_view key)>& isKey);

// The same for the temporary files of one target (a path).
int RemoveStaleTemporariesOf(const std::string& target);

} // namespace veltrane::platform
