#include "platform/TemporaryBeside.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>

namespace veltrane::platform {

namespace {

constexpr size_t kHashDigits = 16;
constexpr size_t kUniqueDigits = 12;
constexpr std::string_view kSuffix = ".tmp";

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool AllHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsHexDigit);
}

void AppendHex(std::string& text, uint64_t value, size_t digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (size_t shift = digits; shift-- > 0;) {
        text += kDigits[(value >> (4 * shift)) & 0xF];
    }
}

// FNV-1a over the name's bytes: the same on every build and machine, so that a run finds
// the files another build of ours left behind.
uint64_t NameHash(std::string_view name) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// The leading bytes of the name, never ending inside a UTF-8 character: a cut before a
// continuation byte (10xxxxxx) moves back to the character's first byte.
std::string_view Stem(std::string_view name) {
    size_t cut = std::min(name.size(), kStemBytes);
    while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return name.substr(0, cut);
}

// 48 bits no other writer is likely to draw; the exclusive create catches the rest. Where
// the system's random source fails, a counter mixed with the process and the clock.
uint64_t UniqueBits() {
    uint64_t value = 0;
    if (getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value)) {
        return value;
    }
    static std::atomic<uint64_t> counter{0};
    value = counter.fetch_add(1) + (static_cast<uint64_t>(getpid()) << 32) +
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // splitmix64's finaliser spreads neighbouring inputs over every bit.
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

bool SameNode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder part of a path with its slash ("" for a bare name), and the name after it.
std::string FolderPart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string_view NamePart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
}

// Whether `path` still names the file open at `fd`: a clean-up may have taken and removed it
// between the create and the lock.
bool StillNames(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && SameNode(opened, named);
}

// Open for writing where we may, since NFS grants an exclusive lock only to a writer; for
// reading otherwise. No link is followed and no open waits (a FIFO put there meanwhile).
int OpenCandidate(int folder, const char* name) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = openat(folder, name, O_RDWR | kFlags);
    return fd >= 0 ? fd : openat(folder, name, O_RDONLY | kFlags);
}

// Removes one candidate when it is a regular file whose writer holds it no longer.
bool RemoveIfStale(int folder, const char* name) {
    struct stat named {};
    if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) {
        return false;
    }
    const int fd = OpenCandidate(folder, name);
    if (fd < 0) {
        return false;
    }
    // Holding the lock, the name must still lead to the file locked: the writer may have
    // renamed it into place (and another file taken the name) while we opened it.
    struct stat opened {};
    const bool stale =
        flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameNode(opened, named);
    const bool removed = stale && unlinkat(folder, name, 0) == 0;
    close(fd); // drops the lock after the name is gone
    return removed;
}

} // namespace

std::string TemporaryKeyOf(std::string_view targetName) {
    std::string key(1, '.');
    key += Stem(targetName);
    key += '.';
    AppendHex(key, NameHash(targetName), kHashDigits);
    return key;
}

std::optional<std::string_view> TemporaryKeyOfFile(std::string_view fileName) {
    // "." stem "." hash "-" unique ".tmp", the stem perhaps empty.
    constexpr size_t kTail = 1 + kUniqueDigits + kSuffix.size();
    constexpr size_t kShortest = 1 + 1 + kHashDigits + kTail;
    if (fileName.size() < kShortest || fileName.front() != '.' || !fileName.ends_with(kSuffix)) {
        return std::nullopt;
    }
    const std::string_view key = fileName.substr(0, fileName.size() - kTail);
    const std::string_view unique = fileName.substr(key.size() + 1, kUniqueDigits);
    const std::string_view hash = key.substr(key.size() - kHashDigits);
    if (fileName[key.size()] != '-' || !AllHex(unique) || !AllHex(hash) ||
        key[key.size() - kHashDigits - 1] != '.' || key.size() - kHashDigits - 2 > kStemBytes) {
        return std::nullopt;
    }
    return key;
}

int CreateLockedTemporary(const std::string& target, std::string& temporary) {
    const std::string prefix = FolderPart(target) + TemporaryKeyOf(NamePart(target)) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = prefix;
        AppendHex(temporary, UniqueBits(), kUniqueDigits);
        temporary += kSuffix;
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return -1;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) {
                // A file system without locks: a clean-up cannot lock there either, so it
                // never takes this file for stale.
                return fd;
            }
            // A clean-up took the file between our create and lock; removing it is its job.
            close(fd);
            continue;
        }
        if (StillNames(fd, temporary)) {
            return fd;
        }
        close(fd); // removed by a clean-up before we locked it
    }
    errno = EEXIST;
    return -1;
}

int RemoveStaleTemporaries(const std::string& folder,
                           const std::function<bool(std::string_view key)>& isKey) {
    struct CloseDir {
        void operator()(DIR* dir) const { closedir(dir); }
    };
    const std::unique_ptr<DIR, CloseDir> dir(opendir(folder.empty() ? "." : folder.c_str()));
    int removed = 0;
    while (dir != nullptr) {
        const dirent* entry = readdir(dir.get());
        if (entry == nullptr) {
            break;
        }
        const std::optional<std::string_view> key = TemporaryKeyOfFile(entry->d_name);
        if (key && isKey(*key) && RemoveIfStale(dirfd(dir.get()), entry->d_name)) {
            ++removed;
        }
    }
    return removed;
}

int RemoveStaleTemporariesOf(const std::string& target) {
    const std::string key = TemporaryKeyOf(NamePart(target));
    return RemoveStaleTemporaries(FolderPart(target),
                                  [&](std::string_view other) { return other == key; });
}

} // namespace veltrane::platform
