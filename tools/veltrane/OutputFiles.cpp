#include "OutputFiles.h"

#include <unistd.h>

#include <cstdio>

#include "HostError.h"

namespace veltrane::host {

void OutputFiles::MakeParentDirectory(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path parent = fs::path(path).parent_path();
    std::error_code error;
    if (parent.empty() || fs::is_directory(parent, error)) {
        return;
    }
    std::vector<fs::path> missing; // deepest first
    for (fs::path folder = parent; !folder.empty() && !fs::exists(folder, error);
         folder = folder.parent_path()) {
        missing.push_back(folder);
    }
    // Noted before creating, so that a creation failing half way is undone too.
    folders_.insert(folders_.end(), missing.rbegin(), missing.rend());
    fs::create_directories(parent, error);
    if (error) {
        throw HostError("cannot create directory " + parent.string() + ": " + error.message());
    }
}

void OutputFiles::AddFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_.push_back(path);
}

void OutputFiles::Discard() noexcept {
    for (const std::string& file : files_) {
        std::remove(file.c_str());
    }
    // rmdir removes a folder only while it is empty: one that something else wrote into
    // stays.
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
        rmdir(folder->c_str());
    }
}

} // namespace veltrane::host
