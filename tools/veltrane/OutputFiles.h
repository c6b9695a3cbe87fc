// What one render puts on disk: the folders it had to create and the files it finished.
// Every file is written under a temporary name and renamed into place whole, so a file the
// render finished is complete and a file it did not reach is as it was. A failure or an
// interrupt therefore keeps the finished files, deletes nothing that was there before, and
// removes only folders the render created that are still empty. The frames kept are always a
// run from the first one: a frame finished after one that failed is removed again, so that
// whatever the jobs, a failed render leaves what a single thread would have.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace veltrane::host {

class OutputFiles {
public:
    // Creates the folder `path` goes into, noting each folder on the way that did not exist,
    // and makes sure a file can be created in the folder of the file a link at `path` leads
    // to (none for a device or pipe). Throws HostError when it cannot.
    void MakeParentDirectory(const std::string& path);
    // Notes a file written completely; `frame` is its frame number, or -1 for a file that is
    // no frame (the contact sheet). Safe to call from every render thread.
    void AddFile(const std::string& path, int frame = -1);
    // Removes the noted frames that follow the first frame not written, and forgets them.
    // Call once the render threads have ended.
    void KeepLeadingFrames() noexcept;
    // The files noted so far.
    int FileCount() const;
    // Removes the noted folders that are empty, deepest first; never a file. Call once the
    // render threads have ended.
    void RemoveEmptyFolders() noexcept;

private:
    mutable std::mutex mutex_;
    struct Written {
        std::string path;
        int frame; // -1: no frame
    };
    std::vector<Written> files_;
    std::vector<std::filesystem::path> folders_; // each after the folder holding it
};

// Throws HostError naming `folder` when no file can be created in it (read-only, not
// searchable, a read-only file system). Leaves nothing behind.
void CheckWritableFolder(const std::filesystem::path& folder);

} // namespace veltrane::host
