// Points both registry hives at fresh folders of their own for the life of the object and
// puts the environment back afterwards, so a test never touches a person's settings.
#pragma once

#include <optional>
#include <string>

namespace veltrane::test {

class RegistryFolders {
public:
    RegistryFolders();
    ~RegistryFolders();
    RegistryFolders(const RegistryFolders&) = delete;
    RegistryFolders& operator=(const RegistryFolders&) = delete;

    const std::string& root() const { return root_; }
    std::string user() const { return root_ + "/user"; }
    std::string machine() const { return root_ + "/machine"; }

private:
    std::string root_;
    std::optional<std::string> savedUser_;
    std::optional<std::string> savedMachine_;
    std::optional<std::string> savedConfigHome_;
};

} // namespace veltrane::test
