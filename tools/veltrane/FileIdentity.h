// Which file a path names, so that two names of one file are told apart from two files,
// whatever links, "./" or "../" lie between: where the file exists, its device and inode (what
// std::filesystem::equivalent compares, so a symbolic or hard link to it is the same file);
// where it does not exist yet, the path with every existing folder resolved through links,
// and a last name that is a link leading nowhere yet followed to where the writers would
// make the file (so "s.png -> o/f1.png" and "o/f1.png" are one file before either exists).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace veltrane::host {

class FileIdentity {
public:
    explicit FileIdentity(const std::string& path);
    // A file named `path` in `folder`, which the caller resolved once with ResolvedFolder
    // (the frames of one pattern share a folder).
    FileIdentity(const std::filesystem::path& folder, const std::string& path);

    // The absolute folder `path` lies in, resolved through links as far as it exists.
    static std::filesystem::path ResolvedFolder(const std::string& path);

    // One file: both exist and are one device's one inode, or neither exists yet and both
    // resolve to one path.
    bool SameFile(const FileIdentity& other) const;
    // A text equal for two identities exactly when SameFile holds, for sets of many files.
    std::string Key() const;

private:
    void ReadNode(const std::string& path);

    bool exists_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::filesystem::path resolved_; // only where the file does not exist
};

} // namespace veltrane::host
