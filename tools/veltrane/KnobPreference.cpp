#include "KnobPreference.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "HostError.h"
#include "TextMatch.h"
#include "platform/Registry.h"

namespace veltrane::host {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// Where the module keeps the preference: a text value of the current user's hive.
constexpr const char* kPreferenceKey = "Software\\Quorvel\\Common";
constexpr const char* kPreferenceValue = "Knobs Drag Vertical";

// The stored text up to its first NUL, as the module reads it; nothing when there is none.
std::optional<std::string> StoredText() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kPreferenceKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    char text[64] = {};
    DWORD size = sizeof text - 1;
    const LONG status = RegQueryValueExA(key, kPreferenceValue, nullptr, nullptr,
                                         reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::string(text, strnlen(text, size));
}

// Why no value file can stand at `file`, found by looking, never by writing: the first level
// of its folder that is there must be a folder the user may write in, and the file, if there,
// a regular file.
std::string WhyNotStored(const fs::path& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            return S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        }
        return access(file.c_str(), W_OK) != 0 ? std::strerror(errno)
                                               : "the value read back differs";
    }
    // The nearest level that is there decides: a file in the way, or a folder the user may
    // not write in (a HOME of another user's, a read-only file system).
    for (fs::path level = file.parent_path();; level = level.parent_path()) {
        const fs::path at = level.empty() ? fs::path(".") : level;
        if (stat(at.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) {
                return std::strerror(ENOTDIR);
            }
            if (access(at.c_str(), W_OK | X_OK) != 0) {
                return std::strerror(errno);
            }
            return "the value read back differs";
        }
        if (errno != ENOENT || level.empty() || level == level.parent_path()) {
            return std::strerror(errno);
        }
    }
}

} // namespace

void CheckKnobPreferenceStored(const std::string& chosen) {
    if (StoredText() == chosen) {
        return;
    }
    const std::string file = RegistryValueFile(HKEY_CURRENT_USER, kPreferenceKey, kPreferenceValue);
    if (file.empty()) {
        throw HostError("cannot store the knob preference: no registry folder (set HOME, "
                        "XDG_CONFIG_HOME or VELTRANE_REGISTRY_USER)");
    }
    throw HostError("cannot store the knob preference in " + Quoted(file) + ": " +
                    WhyNotStored(file));
}

} // namespace veltrane::host
