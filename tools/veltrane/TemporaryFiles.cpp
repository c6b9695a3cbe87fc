#include "TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "HostError.h"

namespace veltrane::host {
namespace {

constexpr std::string_view kMarker = ".tmp";

// The temporary files that exist now. Creating, renaming and removing one happen under the
// lock, so that a process ending at once sees every file that is on disk.
struct Noted {
    std::mutex mutex;
    std::vector<std::string> paths;
};

Noted& NotedFiles() {
    static Noted noted;
    return noted;
}

void Forget(std::vector<std::string>& paths, const std::string& path) {
    const auto found = std::find(paths.begin(), paths.end(), path);
    if (found != paths.end()) {
        paths.erase(found);
    }
}

bool ProcessIsGone(pid_t pid) {
    return kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

TemporaryFile CreateTemporaryBeside(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path targetPath(target);
    Noted& noted = NotedFiles();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Hidden, and named after the file it becomes.
        std::string name(1, '.');
        name += targetPath.filename().string();
        name += std::string(kMarker) + std::to_string(getpid()) + "-" + std::to_string(counter++);
        std::string path = (targetPath.parent_path() / name).string();
        std::string copy = path;
        // Everything that may allocate (and throw) is done before the file exists.
        std::lock_guard lock(noted.mutex);
        noted.paths.reserve(noted.paths.size() + 1);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            noted.paths.push_back(std::move(copy));
            return {std::move(path), fd};
        }
        if (errno != EEXIST) {
            break;
        }
    }
    throw HostError("cannot write " + target + ": " + std::strerror(errno));
}

int CommitTemporary(const std::string& temporary, const std::string& target) noexcept {
    Noted& noted = NotedFiles();
    std::lock_guard lock(noted.mutex);
    int error = 0;
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        unlink(temporary.c_str());
    }
    Forget(noted.paths, temporary);
    return error;
}

void DiscardTemporary(const std::string& temporary) noexcept {
    Noted& noted = NotedFiles();
    std::lock_guard lock(noted.mutex);
    unlink(temporary.c_str());
    Forget(noted.paths, temporary);
}

void RemoveTemporariesForExit() noexcept {
    Noted& noted = NotedFiles();
    noted.mutex.lock(); // held until the process ends: no file is created or renamed after this
    for (const std::string& path : noted.paths) {
        unlink(path.c_str());
    }
}

std::optional<TemporaryName> ParseTemporaryName(const std::string& name) {
    // ".TARGET.tmpPID-N", TARGET itself not empty.
    const size_t marker = name.rfind(kMarker);
    const size_t dash = name.rfind('-');
    if (name.size() < 2 || name[0] != '.' || marker == std::string::npos || marker < 2 ||
        dash == std::string::npos || dash < marker) {
        return std::nullopt;
    }
    const auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view pidText(name.data() + marker + kMarker.size(),
                                   dash - marker - kMarker.size());
    const std::string_view counterText(name.data() + dash + 1, name.size() - dash - 1);
    TemporaryName parsed;
    if (!digits(pidText) || !digits(counterText) ||
        std::from_chars(pidText.data(), pidText.data() + pidText.size(), parsed.pid).ec !=
            std::errc() ||
        parsed.pid <= 0) {
        return std::nullopt;
    }
    parsed.target = name.substr(1, marker - 1);
    return parsed;
}

int RemoveStaleTemporaries(const std::filesystem::path& folder,
                           const std::function<bool(const std::string& target)>& isTarget) {
    // Read with opendir rather than std::filesystem::directory_iterator, whose libstdc++
    // constructor ends the process when an allocation in it fails. A folder that cannot be
    // read is left as it is.
    const std::string folderName = folder.empty() ? std::string(".") : folder.string();
    struct CloseDir {
        void operator()(DIR* dir) const { closedir(dir); }
    };
    const std::unique_ptr<DIR, CloseDir> dir(opendir(folderName.c_str()));
    int removed = 0;
    while (dir != nullptr) {
        const dirent* entry = readdir(dir.get());
        if (entry == nullptr) {
            break;
        }
        const std::optional<TemporaryName> parsed = ParseTemporaryName(entry->d_name);
        if (!parsed || parsed->pid == getpid() || !isTarget(parsed->target) ||
            !ProcessIsGone(parsed->pid)) {
            continue;
        }
        // Only a regular file itself: a link of that name leads somewhere else.
        struct stat status = {};
        if (fstatat(dirfd(dir.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && unlinkat(dirfd(dir.get()), entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    return removed;
}

int RemoveStaleTemporariesOf(const std::string& target) {
    const std::filesystem::path path(target);
    const std::string name = path.filename().string();
    return RemoveStaleTemporaries(path.parent_path(),
                                  [&](const std::string& other) { return other == name; });
}

} // namespace veltrane::host
