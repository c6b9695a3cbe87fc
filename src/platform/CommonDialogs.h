// The common file dialogs, declared as the module calls them. On Linux they ask the
// current user interface (UserInterface.h); a Windows build uses the system's own.
#pragma once

#include "platform/WinTypes.h"

namespace veltrane::platform {

using LPOFNHOOKPROC = uintptr_t (*)(HWND, UINT, uintptr_t, LPARAM);

// The dialog's request record, field for field as callers fill it. It is 88 bytes where
// pointers are 4 bytes; callers put sizeof(OPENFILENAMEA) in lStructSize.
struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    const char* lpstrFilter; // description/pattern pairs, closed by an empty string
    char* lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    char* lpstrFile; // in: the initial name; out: the chosen path
    DWORD nMaxFile;  // bytes at lpstrFile
    char* lpstrFileTitle;
    DWORD nMaxFileTitle;
    const char* lpstrInitialDir;
    const char* lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    const char* lpstrDefExt; // appended to a typed name without an extension
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    const char* lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
static_assert(sizeof(void*) != 4 || sizeof(OPENFILENAMEA) == 88);

constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
constexpr DWORD OFN_SHOWHELP = 0x10;
constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;
constexpr DWORD OFN_EXPLORER = 0x80000;

// Non-zero when a file was chosen; its path is then in lpstrFile. Zero for a cancelled
// dialog and for a record that cannot be served (null, wrong size, no path buffer).
BOOL GetOpenFileNameA(OPENFILENAMEA* dialog) noexcept;
BOOL GetSaveFileNameA(OPENFILENAMEA* dialog) noexcept;

} // namespace veltrane::platform
