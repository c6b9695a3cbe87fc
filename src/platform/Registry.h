// The registry functions the module calls, kept in files.
//
// A hive is a folder; a key is a folder inside it, one level per backslash-separated name;
// a value is one file in its key's folder. The current user's hive lies under the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config) in veltrane/registry, the
// machine's in /etc/veltrane/registry; VELTRANE_REGISTRY_USER and
// VELTRANE_REGISTRY_MACHINE name other folders (tests use them). Names compare without
// regard to ASCII case, as the registry's do.
//
// A value is written to a new file that replaces the old one by rename once complete, so a
// crash mid-write leaves the old value. A value file that is damaged (wrong header, length
// or checksum) or cannot be read is answered as missing.
#pragma once

#include <string>

#include "platform/WinTypes.h"

namespace veltrane::platform {

extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;

// Opens `subKey` under `key`, creating the missing levels. `disposition` may be null.
LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                     REGSAM access, void* security, HKEY* result, DWORD* disposition);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it is not there.
LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);
// With `data` null only the type and size are answered. A buffer smaller than the value
// answers ERROR_MORE_DATA with the size needed in `*size`.
LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size);
LONG RegCloseKey(HKEY key);

// Linux, for a host that must tell whether a value the module was asked to store took hold
// (the module, as on Windows, need not say): the file that holds `valueName` under `subKey`
// of `key`. Empty where `key` has no folder or a level of `subKey` is empty.
std::string RegistryValueFile(HKEY key, const char* subKey, const char* valueName);

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

} // namespace veltrane::platform
