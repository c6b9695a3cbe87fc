/*
 * Makes a private temporary folder and points VELTRANE_REGISTRY_USER and VELTRANE_REGISTRY_MACHINE
 * at two paths inside it. On destruction it restores those variables and XDG_CONFIG_HOME to what
 * they were, then deletes the folder.
 */
#include "support/RegistryFolders.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace veltrane::test {

namespace {

std::optional<std::string> Saved(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

} // namespace

// The three variables are saved in the member initializers, before anything changes them.
// XDG_CONFIG_HOME is restored although this constructor does not set it, so a change a test makes
// there is undone too.
RegistryFolders::RegistryFolders()
    : savedUser_(Saved("VELTRANE_REGISTRY_USER")),
      savedMachine_(Saved("VELTRANE_REGISTRY_MACHINE")),
      savedConfigHome_(Saved("XDG_CONFIG_HOME")) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "veltrane-registry-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place. Throwing here leaves the environment untouched, since
    // the variables are set only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    root_ = pattern;
    ::setenv("VELTRANE_REGISTRY_USER", user().c_str(), 1);
    ::setenv("VELTRANE_REGISTRY_MACHINE", machine().c_str(), 1);
}

RegistryFolders::~RegistryFolders() {
    Restore("VELTRANE_REGISTRY_USER", savedUser_);
    Restore("VELTRANE_REGISTRY_MACHINE", savedMachine_);
    Restore("XDG_CONFIG_HOME", savedConfigHome_);
    // remove_all takes an error code, so a folder that cannot be deleted never makes the
    // destructor throw.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

} // namespace veltrane::test
