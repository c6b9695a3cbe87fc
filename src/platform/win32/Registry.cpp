// Windows: the registry functions are the system's own; keys are the system's handles,
// carried in the platform layer's key type without ever being looked into.
#include "platform/Registry.h"

#include "platform/win32/WindowsApi.h"

namespace veltrane::platform {
namespace {

HKEY AsKey(void* key) {
    return static_cast<HKEY>(key);
}

} // namespace

const HKEY HKEY_CURRENT_USER = AsKey(win32::CurrentUserKey());
const HKEY HKEY_LOCAL_MACHINE = AsKey(win32::LocalMachineKey());

LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD, char*, DWORD options, REGSAM access,
                     void*, HKEY* result, DWORD* disposition) {
    void* created = nullptr;
    const LONG status = win32::CreateKey(key, subKey, options, access, &created, disposition);
    *result = AsKey(created);
    return status;
}

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM access, HKEY* result) {
    void* opened = nullptr;
    const LONG status = win32::OpenKey(key, subKey, options, access, &opened);
    *result = AsKey(opened);
    return status;
}

LONG RegSetValueExA(HKEY key, const char* valueName, DWORD, DWORD type, const BYTE* data,
                    DWORD size) {
    return win32::SetValue(key, valueName, type, data, size);
}

LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD*, DWORD* type, BYTE* data,
                      DWORD* size) {
    return win32::QueryValue(key, valueName, type, data, size);
}

LONG RegCloseKey(HKEY key) {
    return win32::CloseKey(key);
}

} // namespace veltrane::platform
