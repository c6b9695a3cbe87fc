#include "OutputFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "HostError.h"
#include "OutputTarget.h"

namespace veltrane::host {

void OutputFiles::MakeParentDirectory(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path parent = fs::path(path).parent_path();
    if (const std::error_code error = MakeFolders(parent)) {
        throw HostError("cannot create directory " + parent.string() + ": " + error.message());
    }
    // The file is made beside the one a link leads to; a device or pipe makes none.
    if (OutputTarget::IsStream(path)) {
        return;
    }
    const fs::path folder = fs::path(FinalLinkTarget(path)).parent_path();
    CheckWritableFolder(folder.empty() ? fs::path(".") : folder);
}

bool OutputFiles::RemakeFolderOf(const std::string& file) noexcept {
    try {
        return !MakeFolders(std::filesystem::path(file).parent_path());
    } catch (...) {
        return false; // no memory: the write fails with the system's reason
    }
}

std::error_code OutputFiles::MakeFolders(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (folder.empty() || fs::is_directory(folder, error)) {
        return {};
    }
    std::vector<fs::path> missing; // deepest first
    for (fs::path level = folder; !level.empty() && !fs::exists(level, error);
         level = level.parent_path()) {
        missing.push_back(level);
    }
    std::lock_guard lock(mutex_);
    // Noted before creating, so that a creation failing half way is undone too.
    folders_.insert(folders_.end(), missing.rbegin(), missing.rend());
    fs::create_directories(folder, error);
    return error;
}

void OutputFiles::AddFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_.push_back(path);
}

int OutputFiles::FileCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(files_.size());
}

void OutputFiles::RemoveEmptyFolders() noexcept {
    // rmdir removes a folder only while it is empty: one holding a finished frame, or
    // anything else, stays.
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
        rmdir(folder->c_str());
    }
}

void CheckWritableFolder(const std::filesystem::path& folder) {
    // Asking access() would miss a read-only file system and answers yes to root anyway:
    // creating a file is the only sure test.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path probe =
            folder /
            (".veltrane-probe-" + std::to_string(getpid()) + "-" + std::to_string(attempt));
        const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            unlink(probe.c_str());
            return;
        }
        if (errno != EEXIST) {
            RefuseFolder(folder, errno);
        }
    }
    throw HostError("cannot write files in " + folder.string());
}

void RefuseFolder(const std::filesystem::path& folder, int error) {
    throw HostError("cannot write files in " + folder.string() + ": " + std::strerror(error));
}

} // namespace veltrane::host
