#include "PrivateTemporaryFolder.h"

#include <algorithm>
#include <cstdlib>

namespace veltrane::host::test {

namespace fs = std::filesystem;

PrivateTemporaryFolder::PrivateTemporaryFolder(const fs::path& folder) : path_(folder) {
    fs::remove_all(path_);
    fs::create_directories(path_);
    if (const char* old = std::getenv("TMPDIR")) {
        previous_ = old;
    }
    setenv("TMPDIR", path_.c_str(), 1);
}

PrivateTemporaryFolder::~PrivateTemporaryFolder() {
    if (previous_) {
        setenv("TMPDIR", previous_->c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    std::error_code error;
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
