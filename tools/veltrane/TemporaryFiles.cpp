#include "TemporaryFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "HostError.h"
#include "platform/TemporaryBeside.h"

namespace veltrane::host {
namespace {

// A temporary file that exists now, with the copy of its descriptor that holds its lock.
struct NotedFile {
    std::string path;
    int lock = -1;
};

// The temporary files and scratch folders that exist now. Creating, renaming and removing one
// happen under the mutex, so that a process ending at once sees every one that is on disk.
struct Noted {
    std::mutex mutex;
    std::vector<NotedFile> files;
    std::vector<std::string> folders;
};

Noted& NotedFiles() {
    // Never destroyed: a process ending at once removes what is noted from the interrupt's
    // thread, which may run while the process exits.
    static Noted* const noted = new Noted;
    return *noted;
}

// Forgets the file and lets its lock go; called once its name is gone from the folder.
void Forget(std::vector<NotedFile>& files, const std::string& path) {
    const auto found = std::find_if(files.begin(), files.end(),
                                    [&](const NotedFile& file) { return file.path == path; });
    if (found != files.end()) {
        close(found->lock);
        files.erase(found);
    }
}

// How many times a scratch folder is emptied before it is given up. When the process ends at
// once, a library's thread may still be creating a file in it: each round removes what was
// made meanwhile, and once the folder itself is gone the library's creates fail (ENOENT).
// Bounded, so that a writer that never stops cannot hold the process's end.
constexpr int kRemovalRounds = 100;

// Removes the folder and everything in it.
void RemoveWhole(const std::string& folder) noexcept {
    try {
        for (int round = 0; round < kRemovalRounds; ++round) {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
            struct stat status {};
            if (lstat(folder.c_str(), &status) != 0 && errno == ENOENT) {
                return;
            }
        }
    } catch (...) {
        // Out of memory: what is left stays, as after a run killed outright.
    }
}

} // namespace

TemporaryFile CreateTemporaryBeside(const std::string& target,
                                    const std::function<bool()>& remakeFolder) {
    Noted& noted = NotedFiles();
    std::string path;
    path.reserve(target.size() + 64);
    // Everything that may allocate (and throw) is done before the file exists.
    std::lock_guard lock(noted.mutex);
    noted.files.reserve(noted.files.size() + 1);
    std::string copy;
    copy.reserve(path.capacity());
    int fd = platform::CreateLockedTemporary(target, path);
    // A few times at most: another run's clean-up may remove the folder again meanwhile.
    for (int attempt = 0; fd < 0 && errno == ENOENT && remakeFolder && attempt < 8; ++attempt) {
        if (!remakeFolder()) {
            errno = ENOENT;
            break;
        }
        fd = platform::CreateLockedTemporary(target, path);
    }
    if (fd < 0) {
        throw HostError("cannot write " + target + ": " + std::strerror(errno));
    }
    // The caller closes `fd` when it likes; this copy keeps the lock until the rename.
    // Numbers 0 to 2 are never taken for it.
    const int holder = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (holder < 0) {
        const int error = errno;
        unlink(path.c_str());
        close(fd);
        throw HostError("cannot write " + target + ": " + std::strerror(error));
    }
    copy = path; // fits the capacity reserved: no allocation
    noted.files.push_back({std::move(copy), holder});
    return {std::move(path), fd};
}

int CommitTemporary(const std::string& temporary, const std::string& target) noexcept {
    Noted& noted = NotedFiles();
    std::lock_guard lock(noted.mutex);
    int error = 0;
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        unlink(temporary.c_str());
    }
    Forget(noted.files, temporary);
    return error;
}

void DiscardTemporary(const std::string& temporary) noexcept {
    Noted& noted = NotedFiles();
    std::lock_guard lock(noted.mutex);
    unlink(temporary.c_str());
    Forget(noted.files, temporary);
}

ScratchFolder::ScratchFolder() {
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::temp_directory_path(error);
    if (error) {
        const char* named = std::getenv("TMPDIR");
        throw HostError("no temporary folder" +
                        (named != nullptr ? " (TMPDIR \"" + std::string(named) + "\")" : "") +
                        ": " + error.message());
    }
    path_ = (parent / "veltrane-XXXXXX").string();
    Noted& noted = NotedFiles();
    // Everything that may allocate (and throw) is done before the folder exists.
    std::lock_guard lock(noted.mutex);
    noted.folders.reserve(noted.folders.size() + 1);
    std::string copy;
    copy.reserve(path_.size());
    if (mkdtemp(path_.data()) == nullptr) {
        const int reason = errno;
        throw HostError("cannot make a scratch folder in " + parent.string() + ": " +
                        std::strerror(reason));
    }
    copy = path_; // fits the capacity reserved: no allocation
    noted.folders.push_back(std::move(copy));
    // mkdtemp's 0700 passes through the umask: one of 0466 would leave a folder its owner
    // cannot list, and so cannot empty and remove.
    chmod(path_.c_str(), S_IRWXU);
}

ScratchFolder::~ScratchFolder() {
    Noted& noted = NotedFiles();
    std::lock_guard lock(noted.mutex);
    RemoveWhole(path_);
    const auto found = std::find(noted.folders.begin(), noted.folders.end(), path_);
    if (found != noted.folders.end()) {
        noted.folders.erase(found);
    }
}

void RemoveTemporariesForExit() noexcept {
    Noted& noted = NotedFiles();
    // Held until the process ends: no file or folder is created, renamed or removed after this.
    noted.mutex.lock();
    for (const NotedFile& file : noted.files) {
        unlink(file.path.c_str());
    }
    for (const std::string& folder : noted.folders) {
        RemoveWhole(folder);
    }
}

} // namespace veltrane::host
