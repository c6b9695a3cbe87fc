#include "TargetFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <string_view>
#include <unordered_set>

#include "OutputFiles.h"
#include "platform/TemporaryBeside.h"

namespace veltrane::host {

void TargetFolders::Add(const OutputTarget& target) {
    namespace fs = std::filesystem;
    if (target.kind != OutputTarget::Kind::File) {
        return;
    }
    const fs::path file(target.path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // Grouped by node, so that another spelling of a folder met before (a link's "../o")
    // is neither probed nor scanned twice.
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0) {
        // Missing (a link into a folder that is not there): refused as the first frame's is.
        RefuseFolder(folder, errno);
    }
    const std::pair<dev_t, ino_t> node{status.st_dev, status.st_ino};
    auto found = index_.find(node);
    if (found == index_.end()) {
        CheckWritableFolder(target.path);
        folders_.push_back({folder, {}});
        found = index_.emplace(node, folders_.size() - 1).first;
    }
    folders_[found->second].names.push_back(file.filename().string());
}

void TargetFolders::RemoveStaleTemporaries() const {
    for (const Folder& folder : folders_) {
        std::unordered_set<std::string> keys;
        const auto isOurs = [&](std::string_view key) {
            if (keys.empty()) { // filled once, on the first temporary file met
                for (const std::string& name : folder.names) {
                    keys.insert(platform::TemporaryKeyOf(name));
                }
            }
            return keys.contains(std::string(key));
        };
        platform::RemoveStaleTemporaries(folder.path.string(), isOurs);
    }
}

void PrepareOutput(const std::string& path, const std::string& what, OutputFiles& folders) {
    folders.MakeParentDirectory(path);
    TargetFolders target;
    target.Add(OutputTarget::Find(path, what));
    target.RemoveStaleTemporaries();
}

} // namespace veltrane::host
