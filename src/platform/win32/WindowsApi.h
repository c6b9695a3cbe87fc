// The bridge to the real Windows API for the Windows build. The system's headers declare
// HRESULT, HWND, IUnknown and more in their own way, so they cannot meet the boundary's
// headers in one file: WindowsApi.cpp alone includes them, and this header offers the
// calls the platform layer makes in plain C++ types. Handles travel as void*, and every
// function answers what the system call answered.
#pragma once

#include <cstdint>

namespace veltrane::platform::win32 {

// --- modules -----------------------------------------------------------------------------
// The module whose image holds `address`, without taking a reference; null when none.
void* ModuleContaining(const void* address);
// GetModuleFileNameA's answer (a null module names the program): the path's length,
// `size` when it was cut short, 0 when the call failed. A name the ANSI code page cannot
// hold is answered as its short name, or not at all.
uint32_t ModulePath(void* module, char* path, uint32_t size);

// --- registry ----------------------------------------------------------------------------
void* CurrentUserKey();
void* LocalMachineKey();
int32_t CreateKey(void* key, const char* subKey, uint32_t options, uint32_t access, void** result,
                  uint32_t* disposition);
int32_t OpenKey(void* key, const char* subKey, uint32_t options, uint32_t access, void** result);
int32_t SetValue(void* key, const char* name, uint32_t type, const uint8_t* data, uint32_t size);
int32_t QueryValue(void* key, const char* name, uint32_t* type, uint8_t* data, uint32_t* size);
int32_t CloseKey(void* key);

// --- what a person sees or answers -------------------------------------------------------
// GetOpenFileNameA or GetSaveFileNameA with the given fields; the chosen path lands in
// path[0 .. size). Hook and template flags are dropped: no hook or template is passed.
bool ChooseFile(bool save, void* owner, const char* title, const char* filter,
                const char* defaultExtension, uint32_t flags, char* path, uint32_t size);
int ShowMessage(void* owner, const char* text, const char* title, uint32_t style);
// GetForegroundWindow: the window the person works in, null when none is.
void* ForegroundWindow();
// ShellExecuteA's "open" on a file or an address; true when the shell started something.
bool OpenDocument(void* owner, const char* target);
// ShellExecuteA as called; its answer, a value above 32 for success.
intptr_t RunShellVerb(void* owner, const char* verb, const char* file, const char* parameters,
                      const char* directory, int show);
// HtmlHelpA from the system's help viewer (hhctrl.ocx, loaded on first use, so that the
// module does not need it to load); null when the viewer or the topic is missing.
void* ShowHelpTopic(void* owner, const char* file, uint32_t command, uintptr_t data);

} // namespace veltrane::platform::win32
