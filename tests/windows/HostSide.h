// What a host does around the module besides driving its dialogs: keeping a window of
// its own in front, asking who owns a window, and placing the module in memory. Kept
// free of the boundary's headers (the system's headers, which the implementation needs,
// clash with them); windows and modules travel as void*.
#pragma once

#include <cstddef>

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

} // namespace veltrane::test
