// What one render puts on disk: the folders it had to create and the files it wrote, so that
// a failure anywhere (a frame, the contact sheet, a Ctrl-C) can take all of it back.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace veltrane::host {

class OutputFiles {
public:
    // Creates the folder `path` goes into, noting each folder on the way that did not exist.
    // Throws HostError when it cannot.
    void MakeParentDirectory(const std::string& path);
    // Notes a file written completely. Safe to call from every render thread.
    void AddFile(const std::string& path);
    // Removes the noted files, then the noted folders that are empty again, deepest first.
    // Call once the render threads have ended.
    void Discard() noexcept;

private:
    std::mutex mutex_;
    std::vector<std::string> files_;
    std::vector<std::filesystem::path> folders_; // each after the folder holding it
};

} // namespace veltrane::host
