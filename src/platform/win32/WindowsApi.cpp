#include "platform/win32/WindowsApi.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h first: the common dialogs' header needs its types.
#include <commdlg.h>
#include <shellapi.h>

#include <cstring>
#include <optional>
#include <string>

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

namespace {

// The module's full name as the loader knows it, in UTF-16; empty when the call failed.
// Names may pass MAX_PATH (long-path folders), so the buffer grows until the name fits,
// up to past the longest path Windows knows (32,767 characters).
std::wstring WideModuleName(HMODULE module) {
    std::wstring name(MAX_PATH, L'\0');
    while (name.size() <= 65536) {
        const DWORD length = GetModuleFileNameW(module, name.data(), DWORD(name.size()));
        if (length == 0) {
            return {};
        }
        if (length < name.size()) {
            name.resize(length);
            return name;
        }
        name.resize(name.size() * 2);
    }
    return {};
}

// `wide` in the ANSI code page, or nothing when the code page cannot hold it: a name the
// ANSI calls would turn into another file's name ('?' or a best-fit look-alike for every
// character it lacks) is no name at all. The round trip back to UTF-16 tells.
std::optional<std::string> ExactAnsi(const std::wstring& wide) {
    if (wide.empty()) {
        return std::string();
    }
    const int length = int(wide.size());
    const int bytes =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string ansi(size_t(bytes), '\0');
    if (bytes <= 0 || WideCharToMultiByte(CP_ACP, 0, wide.data(), length, ansi.data(), bytes,
                                          nullptr, nullptr) != bytes) {
        return std::nullopt;
    }
    std::wstring back(wide.size(), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, back.data(), length) != length ||
        back != wide) {
        return std::nullopt;
    }
    return ansi;
}

} // namespace

uint32_t ModulePath(void* module, char* path, uint32_t size) {
    if (size == 0) {
        return 0;
    }
    // The module may lie in a folder whose name the ANSI code page cannot hold (Chinese
    // characters under code page 1252): GetModuleFileNameA would answer question marks.
    // The name is taken in UTF-16 and given back as the ANSI calls can open it: as it is
    // when the code page holds it, else as its short (8.3) name, which the file system
    // makes of plain characters. Without a short name (volumes may switch them off) the
    // module has no ANSI name, and the call fails rather than answer another file's name.
    const std::wstring wide = WideModuleName(static_cast<HMODULE>(module));
    if (wide.empty()) {
        return 0;
    }
    std::optional<std::string> name = ExactAnsi(wide);
    if (!name) {
        std::wstring shortName(wide.size() + 1, L'\0');
        const DWORD length =
            GetShortPathNameW(wide.c_str(), shortName.data(), DWORD(shortName.size()));
        if (length == 0 || length >= shortName.size()) {
            return 0;
        }
        shortName.resize(length);
        name = ExactAnsi(shortName);
        if (!name) {
            return 0;
        }
    }
    // As GetModuleFileNameA: a name that does not fit is cut, terminated, and answered as
    // `size`.
    if (name->size() >= size) {
        std::memcpy(path, name->data(), size - 1);
        path[size - 1] = '\0';
        return size;
    }
    std::memcpy(path, name->c_str(), name->size() + 1);
    return uint32_t(name->size());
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
        // From the system folder by its full name: a bare name would be looked for in the
        // host's folder first, where anyone's hhctrl.ocx would be run.
        wchar_t system[MAX_PATH];
        const UINT length = GetSystemDirectoryW(system, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) {
            return nullptr;
        }
        const std::wstring viewerPath = std::wstring(system, length) + L"\\hhctrl.ocx";
        HMODULE viewer = LoadLibraryW(viewerPath.c_str());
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
