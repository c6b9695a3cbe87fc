#include "platform/win32/WindowsApi.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h first: the common dialogs' header needs its types.
#include <commdlg.h>
#include <shellapi.h>

namespace veltrane::platform::win32 {

void* ModuleContaining(const void* address) {
    HMODULE module = nullptr;
    const DWORD flags =
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExA(flags, static_cast<LPCSTR>(address), &module)) {
        return nullptr;
    }
    return module;
}

uint32_t ModulePath(void* module, char* path, uint32_t size) {
    if (module == nullptr || size == 0) {
        return 0;
    }
    return GetModuleFileNameA(static_cast<HMODULE>(module), path, size);
}

void* CurrentUserKey() {
    return HKEY_CURRENT_USER;
}

void* LocalMachineKey() {
    return HKEY_LOCAL_MACHINE;
}

int32_t CreateKey(void* key, const char* subKey, uint32_t options, uint32_t access, void** result,
                  uint32_t* disposition) {
    HKEY created = nullptr;
    DWORD how = 0;
    const LONG status = RegCreateKeyExA(static_cast<HKEY>(key), subKey, 0, nullptr, options, access,
                                        nullptr, &created, &how);
    *result = created;
    if (disposition != nullptr) {
        *disposition = how;
    }
    return status;
}

int32_t OpenKey(void* key, const char* subKey, uint32_t options, uint32_t access, void** result) {
    HKEY opened = nullptr;
    const LONG status = RegOpenKeyExA(static_cast<HKEY>(key), subKey, options, access, &opened);
    *result = opened;
    return status;
}

int32_t SetValue(void* key, const char* name, uint32_t type, const uint8_t* data, uint32_t size) {
    return RegSetValueExA(static_cast<HKEY>(key), name, 0, type, data, size);
}

int32_t QueryValue(void* key, const char* name, uint32_t* type, uint8_t* data, uint32_t* size) {
    DWORD valueType = 0;
    DWORD bytes = size != nullptr ? *size : 0;
    const LONG status = RegQueryValueExA(static_cast<HKEY>(key), name, nullptr, &valueType, data,
                                         size != nullptr ? &bytes : nullptr);
    if (type != nullptr) {
        *type = valueType;
    }
    if (size != nullptr) {
        *size = bytes;
    }
    return status;
}

int32_t CloseKey(void* key) {
    return RegCloseKey(static_cast<HKEY>(key));
}

bool ChooseFile(bool save, void* owner, const char* title, const char* filter,
                const char* defaultExtension, uint32_t flags, char* path, uint32_t size) {
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = static_cast<HWND>(owner);
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = size;
    dialog.lpstrTitle = title;
    dialog.lpstrDefExt = defaultExtension;
    dialog.Flags = flags & ~DWORD(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE);
    return (save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog)) != 0;
}

int ShowMessage(void* owner, const char* text, const char* title, uint32_t style) {
    return MessageBoxA(static_cast<HWND>(owner), text, title, style);
}

void* ForegroundWindow() {
    return GetForegroundWindow();
}

bool OpenDocument(void* owner, const char* target) {
    if (target == nullptr || *target == '\0') {
        return false;
    }
    // Answers a value above 32 on success, an error code at or below it otherwise.
    const HINSTANCE result =
        ShellExecuteA(static_cast<HWND>(owner), "open", target, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

intptr_t RunShellVerb(void* owner, const char* verb, const char* file, const char* parameters,
                      const char* directory, int show) {
    return reinterpret_cast<INT_PTR>(
        ShellExecuteA(static_cast<HWND>(owner), verb, file, parameters, directory, show));
}

void* ShowHelpTopic(void* owner, const char* file, uint32_t command, uintptr_t data) {
    using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
    // Looked up once; the viewer stays loaded for the life of the process, as the help
    // window it opens may outlive the call.
    static const HtmlHelpFunction function = []() -> HtmlHelpFunction {
        HMODULE viewer = LoadLibraryA("hhctrl.ocx");
        return viewer != nullptr ? reinterpret_cast<HtmlHelpFunction>(
                                       reinterpret_cast<void*>(GetProcAddress(viewer, "HtmlHelpA")))
                                 : nullptr;
    }();
    if (function == nullptr) {
        return nullptr;
    }
    return function(static_cast<HWND>(owner), file, command, data);
}

} // namespace veltrane::platform::win32
