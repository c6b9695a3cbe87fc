// A temporary folder of the test's own: TMPDIR names it while the object lives (a child
// process started meanwhile inherits it), so that a test can see everything a run leaves in
// the temporary folder. The variable is put back and the folder removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/Environment.h"

namespace veltrane::host::test {

class PrivateTemporaryFolder {
public:
    // Makes `folder` (empty) and points TMPDIR at it.
    explicit PrivateTemporaryFolder(const std::filesystem::path& folder);
    ~PrivateTemporaryFolder();
    PrivateTemporaryFolder(const PrivateTemporaryFolder&) = delete;
    PrivateTemporaryFolder& operator=(const PrivateTemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Every file and folder under it, as paths relative to it, sorted.
    std::vector<std::string> Contents() const;

private:
    std::filesystem::path path_;
    veltrane::test::ScopedVariable tmpdir_; // after path_: the folder stands first
};

} // namespace veltrane::host::test
