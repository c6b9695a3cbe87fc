// What a host does around the module besides driving its dialogs: keeping a window of
// its own in front, asking who owns a window, placing the module in memory, loading it by
// names the ANSI code page cannot hold, scratch folders and a registry of its own. Kept
// free of the boundary's headers (the system's headers, which the implementation needs,
// clash with them); windows and modules travel as void*.
#pragma once

#include <cstddef>
#include <string>

namespace veltrane::test {

// A visible top-level window of the test's thread, brought to the front; destroyed with
// the object.
class HostWindow {
public:
    explicit HostWindow(const char* caption);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    void* Handle() const { return window_; }

private:
    void* window_ = nullptr;
};

void* ForegroundWindow();
// The window that owns `window` (GW_OWNER), or null.
void* WindowOwner(void* window);
// False while a modal box that it owns is up.
bool WindowEnabled(void* window);
// Whether the program itself holds a dialog template of this number.
bool ProgramHasDialog(int id);

// The size of a loaded module's image in memory, from its headers.
size_t ModuleImageSize(void* module);
// Whether a module of this path is loaded in the process.
bool ModuleLoaded(const char* path);
// Reserves [base, base + size) so that nothing else is placed there; null when the range
// is taken. Freed with ReleaseRange.
void* ReserveRange(void* base, size_t size);
void ReleaseRange(void* reservation);

std::wstring Utf16(const std::string& utf8);
std::string Utf8(const std::wstring& utf16);

// The folder of a loaded module (null: the program), ending with its separator, in UTF-8.
std::string ModuleFolder(void* module);
// LoadLibraryW on a full name in UTF-8; null when it did not load.
void* OpenModuleWide(const std::string& path);
// A new empty folder for this process's scratch files, removed with everything in it when the
// object goes, also past MAX_PATH. A module loaded from it must be freed first: Windows keeps
// a loaded module's file open.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // In UTF-8, ending with '\'; empty when no folder could be made.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
// Closes every help viewer window of the process (HH_CLOSE_ALL), which lets go of the help
// files they hold open.
void CloseHelpViewers();
// The dialog box (class #32770) with this caption, waited for up to `milliseconds`; null
// if none. Help viewers may carry the same caption.
void* WaitForDialog(const char* caption, int milliseconds);
// Whether the ANSI code page holds `text` (UTF-8) exactly, character for character.
bool AnsiCodePageHolds(const std::string& text);

// For its life, this process's HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE are two empty
// keys of its own (RegOverridePredefKey), so that the preference tests neither see nor
// change what other tests and processes store; both are deleted afterwards.
class ScratchRegistry {
public:
    ScratchRegistry();
    ~ScratchRegistry();
    ScratchRegistry(const ScratchRegistry&) = delete;
    ScratchRegistry& operator=(const ScratchRegistry&) = delete;
    bool Ready() const { return ready_; }

private:
    std::string root_;
    bool ready_ = false;
};

} // namespace veltrane::test
