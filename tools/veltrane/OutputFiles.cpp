#include "OutputFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "HostError.h"
#include "platform/TemporaryBeside.h"

namespace veltrane::host {
namespace {

// Refuses making `folder` because `link`, one of its levels, is a link leading nowhere.
[[noreturn]] void RefuseLinkToNothing(const std::filesystem::path& folder,
                                      const std::filesystem::path& link) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(link, error);
    const std::string named = link == folder ? "it" : link.string();
    // create_directories would answer "File exists": the name is taken, by the link.
    throw HostError("cannot create directory " + folder.string() + ": " + named +
                    " is a link to a missing folder" +
                    (error ? std::string() : " (" + target.string() + ")"));
}

} // namespace

void OutputFiles::MakeParentDirectory(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path parent = fs::path(path).parent_path();
    if (const std::error_code error = MakeFolders(parent)) {
        throw HostError("cannot create directory " + parent.string() + ": " + error.message());
    }
}

bool OutputFiles::RemakeFolderOf(const std::string& file) noexcept {
    try {
        return !MakeFolders(std::filesystem::path(file).parent_path());
    } catch (...) {
        return false; // a link to nothing, or no memory: the write fails with its reason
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
        // Not there (no error, unlike a loop of links or a folder that cannot be searched),
        // yet a link stands at the name: it leads nowhere.
        std::error_code linkError;
        if (!error && fs::is_symlink(level, linkError)) {
            RefuseLinkToNothing(folder, level);
        }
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

void CheckWritableFolder(const std::string& file) {
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    const std::filesystem::path folder = parent.empty() ? std::filesystem::path(".") : parent;
    // Asking access() would miss a read-only file system and answers yes to root anyway:
    // creating a file is the only sure test. The file has no name, so a run killed at any
    // moment leaves nothing in the user's folder.
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // A file system (or kernel) without unnamed files: the probe is one of the file's own
        // temporary files, locked as a writer's is, so that one a killed run left is removed
        // by the next run writing the file, as its temporaries are.
        std::string probe;
        fd = platform::CreateLockedTemporary(file, probe);
        if (fd >= 0) {
            unlink(probe.c_str());
        }
    }
    if (fd < 0) {
        RefuseFolder(folder, errno);
    }
    close(fd);
}

void RefuseFolder(const std::filesystem::path& folder, int error) {
    throw HostError("cannot write files in " + folder.string() + ": " + std::strerror(error));
}

} // namespace veltrane::host
