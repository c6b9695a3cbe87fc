#include "FileIdentity.h"

#include <sys/stat.h>

namespace veltrane::host {

FileIdentity::FileIdentity(const std::string& path) {
    ReadNode(path);
    if (!exists_) {
        resolved_ = ResolvedFolder(path) / std::filesystem::path(path).filename();
    }
}

FileIdentity::FileIdentity(const std::filesystem::path& folder, const std::string& path) {
    ReadNode(path);
    if (!exists_) {
        resolved_ = folder / std::filesystem::path(path).filename();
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

} // namespace veltrane::host
