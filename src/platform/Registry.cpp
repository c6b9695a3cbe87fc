#include "platform/Registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/OutputFile.h"

namespace veltrane::platform {

namespace fs = std::filesystem;

class RegistryKey {
public:
    enum class Hive { CurrentUser, LocalMachine, None };

    explicit RegistryKey(Hive hive) : hive_(hive) {}
    explicit RegistryKey(fs::path folder) : folder_(std::move(folder)) {}

    // A hive's folder is looked up at every use, so that a test can point it elsewhere.
    fs::path Folder() const {
        switch (hive_) {
        case Hive::CurrentUser:
            return UserHiveFolder();
        case Hive::LocalMachine:
            return MachineHiveFolder();
        case Hive::None:
            break;
        }
        return folder_;
    }

    bool IsPredefined() const { return hive_ != Hive::None; }

private:
    static fs::path UserHiveFolder() {
        if (const char* folder = std::getenv("VELTRANE_REGISTRY_USER"); folder && *folder) {
            return folder;
        }
        if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
            return fs::path(config) / "veltrane" / "registry";
        }
        if (const char* home = std::getenv("HOME"); home && *home) {
            return fs::path(home) / ".config" / "veltrane" / "registry";
        }
        return {};
    }

    static fs::path MachineHiveFolder() {
        if (const char* folder = std::getenv("VELTRANE_REGISTRY_MACHINE"); folder && *folder) {
            return folder;
        }
        return "/etc/veltrane/registry";
    }

    Hive hive_ = Hive::None;
    fs::path folder_;
};

namespace {

RegistryKey g_currentUser(RegistryKey::Hive::CurrentUser);
RegistryKey g_localMachine(RegistryKey::Hive::LocalMachine);

// Value files begin with this line, then the type, the data size and a checksum of the
// type, size and data (each 32 bits, little-endian), then the data.
constexpr char kValueMagic[8] = {'V', 'L', 'T', 'R', 'E', 'G', '1', '\n'};
constexpr size_t kHeaderSize = sizeof(kValueMagic) + 12;
// Far above anything the module stores; a larger file is not a value of ours.
constexpr DWORD kMaxValueSize = 1 << 20;

// One level of a key or a value name as a file name: ASCII letters folded to lower case
// (names compare without case), letters, digits, space, '-' and '_' kept, every other byte
// as %XX. The result never holds a '/' and is never "." or "..".
std::string EncodeName(const std::string& name) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_') {
            encoded += static_cast<char>(c);
        } else if (c >= 'A' && c <= 'Z') {
            encoded += static_cast<char>(c - 'A' + 'a');
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

// The folder of `subKey` under `key`; nothing when a level of the path is empty.
std::optional<fs::path> KeyFolder(const RegistryKey& key, const char* subKey) {
    fs::path folder = key.Folder();
    if (folder.empty()) {
        return std::nullopt;
    }
    if (subKey == nullptr || *subKey == '\0') {
        return folder;
    }
    std::string level;
    for (const char* c = subKey;; ++c) {
        if (*c == '\\' || *c == '\0') {
            if (level.empty()) {
                return std::nullopt;
            }
            folder /= EncodeName(level);
            level.clear();
            if (*c == '\0') {
                break;
            }
        } else {
            level += *c;
        }
    }
    return folder;
}

fs::path ValueFile(const RegistryKey& key, const char* valueName) {
    return key.Folder() / (EncodeName(valueName ? valueName : "") + ".value");
}

// FNV-1a: enough to tell a damaged file from a whole one.
uint32_t Checksum(const std::vector<BYTE>& bytes) {
    uint32_t hash = 2166136261u;
    for (const BYTE b : bytes) {
        hash = (hash ^ b) * 16777619u;
    }
    return hash;
}

void PutWord(std::vector<BYTE>& out, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<BYTE>(word >> shift));
    }
}

uint32_t GetWord(const BYTE* in) {
    return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
           (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[3]) << 24);
}

struct StoredValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// The file's bytes, at most `limit` + 1 of them; nothing unless a regular file stands there.
// The file is opened without waiting and judged by what was opened: a FIFO (whose open would
// wait for a writer), a device or a folder put at a value's name is no value, and a swap
// between a look and the open cannot slip one in.
std::optional<std::vector<BYTE>> ReadRegularFile(const fs::path& path, size_t limit) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    // Closed on every way out, a bad_alloc of the buffer included.
    const struct Closing {
        int fd;
        ~Closing() { close(fd); }
    } closing{fd};
    struct stat status {};
    std::optional<std::vector<BYTE>> bytes;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        bytes.emplace();
        BYTE chunk[4096];
        for (;;) {
            const ssize_t got = read(fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                bytes.reset();
                break;
            }
            if (got == 0 || bytes->size() > limit) {
                break;
            }
            bytes->insert(bytes->end(), chunk, chunk + got);
        }
    }
    return bytes;
}

// Nothing for a missing, unreadable or damaged file, or for anything but a regular file.
std::optional<StoredValue> ReadValueFile(const fs::path& path) {
    const std::optional<std::vector<BYTE>> read =
        ReadRegularFile(path, kHeaderSize + kMaxValueSize);
    if (!read || read->size() > kHeaderSize + kMaxValueSize) {
        return std::nullopt;
    }
    const std::vector<BYTE>& bytes = *read;
    if (bytes.size() < kHeaderSize ||
        std::memcmp(bytes.data(), kValueMagic, sizeof kValueMagic) != 0) {
        return std::nullopt;
    }
    const BYTE* header = bytes.data() + sizeof kValueMagic;
    const uint32_t size = GetWord(header + 4);
    if (size != bytes.size() - kHeaderSize) {
        return std::nullopt;
    }
    StoredValue value;
    value.type = GetWord(header);
    value.data.assign(bytes.begin() + kHeaderSize, bytes.end());
    std::vector<BYTE> summed;
    PutWord(summed, value.type);
    PutWord(summed, size);
    summed.insert(summed.end(), value.data.begin(), value.data.end());
    if (Checksum(summed) != GetWord(header + 8)) {
        return std::nullopt;
    }
    return value;
}

// Written beside the old file and renamed over it once on disk; only a regular file (or none)
// is replaced (OutputFile.h).
bool WriteValueFile(const fs::path& path, DWORD type, const BYTE* data, DWORD size) {
    std::vector<BYTE> summed;
    PutWord(summed, type);
    PutWord(summed, size);
    summed.insert(summed.end(), data, data + size);
    std::vector<BYTE> bytes(kValueMagic, kValueMagic + sizeof kValueMagic);
    PutWord(bytes, type);
    PutWord(bytes, size);
    PutWord(bytes, Checksum(summed));
    bytes.insert(bytes.end(), data, data + size);
    return WriteRegularFile(path.c_str(), bytes.data(), bytes.size());
}

} // namespace

const HKEY HKEY_CURRENT_USER = &g_currentUser;
const HKEY HKEY_LOCAL_MACHINE = &g_localMachine;

LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD, char*, DWORD, REGSAM, void*, HKEY* result,
                     DWORD* disposition) {
    if (key == nullptr || result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    const std::optional<fs::path> folder = KeyFolder(*key, subKey);
    if (!folder) {
        return ERROR_INVALID_PARAMETER;
    }
    std::error_code error;
    const bool created = fs::create_directories(*folder, error);
    if (error || !fs::is_directory(*folder, error)) {
        return ERROR_ACCESS_DENIED;
    }
    *result = new (std::nothrow) RegistryKey(*folder);
    if (*result == nullptr) {
        return ERROR_ACCESS_DENIED;
    }
    if (disposition != nullptr) {
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    return ERROR_SUCCESS;
}

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD, REGSAM, HKEY* result) {
    if (key == nullptr || result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    const std::optional<fs::path> folder = KeyFolder(*key, subKey);
    if (!folder) {
        return ERROR_INVALID_PARAMETER;
    }
    std::error_code error;
    if (!fs::is_directory(*folder, error)) {
        return ERROR_FILE_NOT_FOUND;
    }
    *result = new (std::nothrow) RegistryKey(*folder);
    return *result != nullptr ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegSetValueExA(HKEY key, const char* valueName, DWORD, DWORD type, const BYTE* data,
                    DWORD size) {
    if (key == nullptr || (data == nullptr && size != 0) || size > kMaxValueSize) {
        return ERROR_INVALID_PARAMETER;
    }
    if (key->Folder().empty()) {
        return ERROR_INVALID_HANDLE;
    }
    try {
        return WriteValueFile(ValueFile(*key, valueName), type, data, size) ? ERROR_SUCCESS
                                                                            : ERROR_ACCESS_DENIED;
    } catch (const std::exception&) {
        return ERROR_ACCESS_DENIED;
    }
}

LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD*, DWORD* type, BYTE* data,
                      DWORD* size) {
    if (key == nullptr || (data != nullptr && size == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    std::optional<StoredValue> value;
    try {
        if (!key->Folder().empty()) {
            value = ReadValueFile(ValueFile(*key, valueName));
        }
    } catch (const std::exception&) {
        value.reset();
    }
    if (!value) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (type != nullptr) {
        *type = value->type;
    }
    const auto needed = static_cast<DWORD>(value->data.size());
    if (data != nullptr && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data != nullptr && needed != 0) {
        std::memcpy(data, value->data.data(), needed);
    }
    if (size != nullptr) {
        *size = needed;
    }
    return ERROR_SUCCESS;
}

std::string RegistryValueFile(HKEY key, const char* subKey, const char* valueName) {
    if (key == nullptr) {
        return {};
    }
    const std::optional<fs::path> folder = KeyFolder(*key, subKey);
    return folder ? ValueFile(RegistryKey(*folder), valueName).string() : std::string();
}

LONG RegCloseKey(HKEY key) {
    if (key == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if (!key->IsPredefined()) {
        delete key;
    }
    return ERROR_SUCCESS;
}

} // namespace veltrane::platform
