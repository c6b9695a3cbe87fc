// What the services tests do on the host's side of Windows, kept free of the boundary's
// headers (the system's headers clash with them): modules loaded by names the ANSI code
// page cannot hold, scratch folders, and a registry of the test's own.
#pragma once

#include <string>

namespace veltrane::test {

std::wstring Utf16(const std::string& utf8);
std::string Utf8(const std::wstring& utf16);

// The folder of a loaded module (null: the program), ending with its separator, in UTF-8.
std::string ModuleFolder(void* module);
// LoadLibraryW on a full name in UTF-8; null when it did not load.
void* OpenModuleWide(const std::string& path);
// A new empty folder for this process's scratch files, in UTF-8, ending with '\'.
std::string NewScratchFolder();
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
