// The module's one preference in the registry: text values under "Software\Quorvel\...".
#pragma once

namespace veltrane {

// Sets `valueName` under HKEY_CURRENT_USER\Software\Quorvel\<subkey> to `value` as a
// string; true when it was stored.
bool WriteRegistryString(const char* value, const char* valueName, const char* subkey);

// Reads `valueName` under `keyPath` from HKEY_CURRENT_USER, and from HKEY_LOCAL_MACHINE
// only when that read fails. Whatever its type, the value is taken as text up to its first
// NUL or the end of the data, at most 1,023 characters, and copied to `out` (1,024 bytes)
// terminated. False, with `out` untouched, when neither hive has it.
bool ReadRegistryString(const char* keyPath, const char* valueName, char* out);

constexpr int kRegistryTextSize = 1024;

} // namespace veltrane
