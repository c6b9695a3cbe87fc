#include "FileIdentity.h"

#include <sys/stat.h>

#include "platform/OutputPath.h"

namespace veltrane::host {

namespace {

// The path a link that leads nowhere yet would have its file made at (the writers follow
// links the same way); empty where `path` is no link or its chain cannot be followed, which
// the writers refuse themselves.
std::string DanglingLinkTarget(const std::string& path) {
    struct stat status = {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return "";
    }
    const platform::OutputPath resolved = platform::OutputPath::Resolve(path);
    return resolved.error == 0 && resolved.descriptor < 0 ? resolved.path : "";
}

} // namespace

FileIdentity::FileIdentity(const std::string& path) {
    ReadNode(path);
    if (!exists_) {
        const std::string target = DanglingLinkTarget(path);
        const std::string& named = target.empty() ? path : target;
        resolved_ = ResolvedFolder(named) / std::filesystem::path(named).filename();
    }
}

FileIdentity::FileIdentity(const std::filesystem::path& folder, const std::string& path) {
    ReadNode(path);
    if (!exists_) {
        // A link takes its own folder's resolution; a plain name the shared one.
        const std::string target = DanglingLinkTarget(path);
        resolved_ = target.empty()
                        ? folder / std::filesystem::path(path).filename()
                        : ResolvedFolder(target) / std::filesystem::path(target).filename();
    }
}

std::filesystem::path FileIdentity::ResolvedFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error).parent_path();
    const fs::path folder = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : folder;
}

void FileIdentity::ReadNode(const std::string& path) {
    // stat follows links: a link's identity is the file it leads to.
    struct stat status = {};
    exists_ = stat(path.c_str(), &status) == 0;
    if (exists_) {
        device_ = status.st_dev;
        inode_ = status.st_ino;
    }
}

bool FileIdentity::SameFile(const FileIdentity& other) const {
    if (exists_ != other.exists_) {
        return false;
    }
    return exists_ ? device_ == other.device_ && inode_ == other.inode_
                   : resolved_ == other.resolved_;
}

std::string FileIdentity::Key() const {
    return exists_ ? "node " + std::to_string(device_) + ":" + std::to_string(inode_)
                   : "path " + resolved_.string();
}

} // namespace veltrane::host
