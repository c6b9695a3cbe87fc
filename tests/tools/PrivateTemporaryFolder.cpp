/*
 * Gives a test a folder of its own: the constructor wipes and recreates the folder before the
 * TMPDIR override is built from its path. The destructor removes the folder, and Contents lists
 * whatever a run left in it.
 */
#include "PrivateTemporaryFolder.h"

#include <algorithm>

namespace veltrane::host::test {

namespace fs = std::filesystem;

namespace {

// `folder`, made anew and empty.
fs::path Emptied(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

} // namespace

PrivateTemporaryFolder::PrivateTemporaryFolder(const fs::path& folder)
    : path_(Emptied(folder)), tmpdir_("TMPDIR", path_.string()) {
}

PrivateTemporaryFolder::~PrivateTemporaryFolder() {
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, error);
}

std::vector<std::string> PrivateTemporaryFolder::Contents() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(path_)) {
        names.push_back(fs::relative(entry.path(), path_).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace veltrane::host::test
