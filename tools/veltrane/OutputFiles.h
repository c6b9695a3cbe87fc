// What one render puts on disk: the folders it had to create and the files it put in place.
// Every file is written under a temporary name and renamed into place whole, so a file in
// place is complete and a name the render did not reach holds what it held before. A failure
// or an interrupt therefore keeps the files in place, deletes nothing that was there before,
// and removes only folders the render created that are still empty. The frames go in place in
// order (OrderedPlacement.h), so those kept are a run from the first one, whatever the jobs.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace veltrane::host {

class OutputFiles {
public:
    // Creates the folder `path` goes into, noting each folder on the way that did not exist.
    // Throws HostError when it cannot. Whether a file can be made in the folder the file
    // finally goes into (through a link, the folder of the file it leads to) is
    // TargetFolders' to check.
    void MakeParentDirectory(const std::string& path);
    // Makes the folder `file` (a name given that is no link) goes into once more, noting what it
    // makes, for a write that found it gone: another run that ended may have removed it, empty,
    // after this run made or checked it. Safe from every render thread; answers whether the
    // folder stands now.
    bool RemakeFolderOf(const std::string& file) noexcept;
    // Notes a file put in place. Safe to call from every render thread.
    void AddFile(const std::string& path);
    // The files noted so far.
    int FileCount() const;
    // Removes the noted folders that are empty, deepest first; never a file. Call once the
    // render threads have ended.
    void RemoveEmptyFolders() noexcept;

private:
    // Creates `folder` and the levels above it that are missing, noting each. Throws HostError
    // when a missing level is a link leading nowhere: a folder a link leads to is never made.
    std::error_code MakeFolders(const std::filesystem::path& folder);

    mutable std::mutex mutex_; // guards files_ and folders_
    std::vector<std::string> files_;
    std::vector<std::filesystem::path> folders_; // each after the folder holding it
};

// Throws HostError naming the folder of `file` when no file can be created beside it
// (missing, read-only, not searchable, a read-only file system). Leaves nothing behind, also
// when the process is killed while it looks.
void CheckWritableFolder(const std::string& file);

// Throws the HostError of a folder in which no file can be made, for the system's `error`.
[[noreturn]] void RefuseFolder(const std::filesystem::path& folder, int error);

} // namespace veltrane::host
