/*
 * Implements the host's side on the Win32 API: its own window, queries on windows, modules and
 * dialog resources, address reservations, UTF-8/UTF-16 conversion, a scratch folder and a scratch
 * registry. Windows and modules cross the header as void* and are cast back here. ScratchFolder
 * and ScratchRegistry create their folder or keys in the constructor and remove them in the
 * destructor, so each must outlive everything that uses them.
 */
#include "HostSide.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

namespace veltrane::test {
namespace {

constexpr const char* kHostClass = "VeltraneTestHost";

// Only a cast back from void*; nothing checks that the handle names a window.
HWND Window(void* window) {
    return static_cast<HWND>(window);
}

// Removes `folder` (a full name without a trailing separator) with everything in it. A link
// to a folder is removed, never followed.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // The listing includes the folder itself and its parent, and following either would
            // climb out of the tree.
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::wstring path = folder + L"\\" + name;
            const DWORD kind = entry.dwFileAttributes;
            if ((kind & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                DeleteFileW(path.c_str());
            } else if ((kind & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
                RemoveDirectoryW(path.c_str());
            } else {
                RemoveTree(path);
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    // RemoveDirectoryW only removes an empty folder, so this fails, leaving the folder, if any
    // entry above could not be deleted.
    RemoveDirectoryW(folder.c_str());
}

} // namespace

HostWindow::HostWindow(const char* caption) {
    WNDCLASSA hostClass{};
    hostClass.lpfnWndProc = DefWindowProcA;
    hostClass.hInstance = GetModuleHandleA(nullptr);
    hostClass.lpszClassName = kHostClass;
    RegisterClassA(&hostClass); // already there for a second host: fine
    HWND window = CreateWindowExA(0, kHostClass, caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                  320, 200, nullptr, nullptr, hostClass.hInstance, nullptr);
    if (window != nullptr) {
        // Puts the window in front so that GetForegroundWindow names it.
        SetForegroundWindow(window);
        UpdateWindow(window);
    }
    window_ = window;
}

HostWindow::~HostWindow() {
    if (window_ != nullptr) {
        // DestroyWindow only destroys windows of the calling thread, so the object must go on the
        // thread that made it.
        DestroyWindow(Window(window_));
    }
}

void* ForegroundWindow() {
    return GetForegroundWindow();
}

void* WindowOwner(void* window) {
    return GetWindow(Window(window), GW_OWNER);
}

bool WindowEnabled(void* window) {
    return IsWindowEnabled(Window(window)) != 0;
}

bool ProgramHasDialog(int id) {
    // A null module searches the program's own file; resource type 5 is RT_DIALOG.
    return FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5)) != nullptr;
}

size_t ModuleImageSize(void* module) {
    const auto* base = static_cast<const unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // A module handle is its base address; e_lfanew leads to the NT headers, whose SizeOfImage is
    // the whole span the image occupies.
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return headers->OptionalHeader.SizeOfImage;
}

bool ModuleLoaded(const char* path) {
    return GetModuleHandleA(path) != nullptr;
}

// Only reserves, so it uses no memory; returns null when any part of the range is already in use.
void* ReserveRange(void* base, size_t size) {
    return VirtualAlloc(base, size, MEM_RESERVE, PAGE_NOACCESS);
}

void ReleaseRange(void* reservation) {
    if (reservation != nullptr) {
        VirtualFree(reservation, 0, MEM_RELEASE);
    }
}

std::wstring Utf16(const std::string& text) {
    // A length of -1 counts the terminating NUL, so "ab" gives 3.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    // At least one element, so the resize below cannot underflow: an empty input or a failed count
    // ends empty.
    std::wstring wide(size_t(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
    wide.resize(wide.size() - 1);
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(size_t(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, text.data(), length, nullptr, nullptr);
    text.resize(text.size() - 1);
    return text;
}

std::string ModuleFolder(void* module) {
    // 32768 wide characters is the longest name the wide calls accept; a null module gives the
    // program's own file.
    std::wstring name(32768, L'\0');
    const DWORD length =
        GetModuleFileNameW(static_cast<HMODULE>(module), name.data(), DWORD(name.size()));
    name.resize(length);
    const size_t separator = name.find_last_of(L"\\/");
    // Keeps the separator: C:\a\b.dll gives C:\a\. A failed lookup (length 0) gives "".
    return separator == std::wstring::npos ? "" : Utf8(name.substr(0, separator + 1));
}

void* OpenModuleWide(const std::string& path) {
    return LoadLibraryW(Utf16(path).c_str());
}

ScratchFolder::ScratchFolder() {
    wchar_t temp[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, temp);
    // A result of MAX_PATH or more is the size needed, not a path; Path() then stays empty.
    if (length == 0 || length >= MAX_PATH) {
        return;
    }
    // Process ids come round again under Wine, and a folder of an earlier run may be left.
    const std::wstring stem =
        std::wstring(temp, length) + L"veltrane-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::wstring folder = stem + std::to_wstring(attempt) + L"\\";
        if (CreateDirectoryW(folder.c_str(), nullptr)) {
            path_ = Utf8(folder);
            return;
        }
        // Only a taken name is worth the next number; any other failure leaves Path() empty.
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            return;
        }
    }
}

ScratchFolder::~ScratchFolder() {
    // RemoveTree takes a name without its trailing separator, so the '\' that path_ ends with is
    // cut off.
    if (!path_.empty()) {
        // The \\?\ form reaches past MAX_PATH.
        RemoveTree(L"\\\\?\\" + Utf16(path_.substr(0, path_.size() - 1)));
    }
}

void CloseHelpViewers() {
    using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
    constexpr UINT kCloseAll = 0x0012; // HH_CLOSE_ALL
    // The viewer the module loaded, if it opened one.
    HMODULE viewer = GetModuleHandleA("hhctrl.ocx");
    // GetModuleHandleA loads nothing, so if no viewer was ever loaded this does nothing.
    const auto function = viewer != nullptr
                              ? reinterpret_cast<HtmlHelpFunction>(
                                    reinterpret_cast<void*>(GetProcAddress(viewer, "HtmlHelpA")))
                              : nullptr;
    if (function != nullptr) {
        function(nullptr, nullptr, kCloseAll, 0);
    }
}

void* WaitForDialog(const char* caption, int milliseconds) {
    // Looks every 50 ms: a wait of 0 looks once, 20000 looks 401 times.
    for (int waited = 0; waited <= milliseconds; waited += 50) {
        if (HWND dialog = FindWindowA("#32770", caption)) {
            return dialog;
        }
        Sleep(50);
    }
    return nullptr;
}

bool AnsiCodePageHolds(const std::string& text) {
    const std::wstring wide = Utf16(text);
    const int bytes =
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(size_t(bytes > 0 ? bytes : 1), '\0');
    // Characters the code page lacks become its default character and convert back to another, so
    // the comparison below fails.
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi.data(), bytes, nullptr, nullptr);
    std::wstring back(wide.size() + 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, back.data(), int(back.size()));
    // c_str() stops at the first NUL, so unused room in `back` does not count.
    return back.c_str() == wide;
}

ScratchRegistry::ScratchRegistry()
    : root_("Software\\VeltraneTests\\" + std::to_string(GetCurrentProcessId())) {
    HKEY user = nullptr;
    HKEY machine = nullptr;
    const std::string userPath = root_ + "\\user";
    const std::string machinePath = root_ + "\\machine";
    // Both keys are created under the real user hive before any override, because afterwards
    // HKEY_CURRENT_USER would resolve elsewhere.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, userPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &user, nullptr) == ERROR_SUCCESS &&
        RegCreateKeyExA(HKEY_CURRENT_USER, machinePath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &machine, nullptr) == ERROR_SUCCESS) {
        // The machine's hive is overridden first: once the user's is, HKEY_CURRENT_USER
        // names the scratch key itself.
        ready_ = RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine) == ERROR_SUCCESS &&
                 RegOverridePredefKey(HKEY_CURRENT_USER, user) == ERROR_SUCCESS;
    }
    // Closed whether or not the overrides succeeded; a key that was not created is still null and
    // skipped.
    if (user != nullptr) {
        RegCloseKey(user);
    }
    if (machine != nullptr) {
        RegCloseKey(machine);
    }
}

ScratchRegistry::~ScratchRegistry() {
    // Null restores the default mapping; this comes first so that the delete below looks in the
    // real user hive, where root_ lives.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegDeleteTreeA(HKEY_CURRENT_USER, root_.c_str());
}

} // namespace veltrane::test
