#include "services/RegistryStrings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/Platform.h"

namespace veltrane {

using namespace platform;

namespace {

// One hive's read into `buffer`; the bytes read, or -1.
long ReadFrom(HKEY hive, const char* keyPath, const char* valueName, char* buffer) {
    HKEY key = nullptr;
    // Read access is all a read needs; asking for more would fail for the machine's hive
    // wherever a user may not write there, and the fallback would never be read.
    if (RegOpenKeyExA(hive, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return -1;
    }
    DWORD size = kRegistryTextSize;
    const LONG status =
        RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? static_cast<long>(size) : -1;
}

} // namespace

bool WriteRegistryString(const char* value, const char* valueName, const char* subkey) {
    if (value == nullptr || valueName == nullptr || subkey == nullptr) {
        return false;
    }
    char keyPath[kRegistryTextSize];
    const int length = std::snprintf(keyPath, sizeof keyPath, "Software\\Quorvel\\%s", subkey);
    if (length < 0 || length >= static_cast<int>(sizeof keyPath)) {
        return false;
    }
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const LONG status =
        RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(std::strlen(value) + 1));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool ReadRegistryString(const char* keyPath, const char* valueName, char* out) {
    if (keyPath == nullptr || out == nullptr) {
        return false;
    }
    char buffer[kRegistryTextSize];
    long size = ReadFrom(HKEY_CURRENT_USER, keyPath, valueName, buffer);
    if (size < 0) {
        size = ReadFrom(HKEY_LOCAL_MACHINE, keyPath, valueName, buffer);
    }
    if (size < 0) {
        return false;
    }
    const size_t length = strnlen(buffer, std::min<size_t>(size, kRegistryTextSize - 1));
    std::memcpy(out, buffer, length);
    out[length] = '\0';
    return true;
}

} // namespace veltrane
