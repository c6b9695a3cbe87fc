// Driving a real dialog from a second thread, as a person would: finding it, clicking its
// controls, moving and pressing the mouse over them, and taking pictures of it. Kept free
// of the boundary's headers (the system's headers, which the implementation needs, clash
// with them); windows travel as void*.
#pragma once

#include <cstdint>
#include <string>

#include "support/PngFile.h"

namespace veltrane::test {

// The top-level window with this caption, waited for up to `milliseconds`; null if none.
void* WaitForWindow(const char* caption, int milliseconds);
bool WindowExists(void* window);
void* DialogControl(void* dialog, int id);
// BM_CLICK: a check box changes its check, a push button sends its command.
void ClickControl(void* dialog, int id);
bool ControlChecked(void* dialog, int id);
void MouseMove(void* window, int x, int y);
void MousePress(void* window, int x, int y);
void MouseRelease(void* window, int x, int y);
// The window as it stands on the screen, frame and caption included.
Picture WindowPicture(void* window);
// The read of the current user's registry value, or "" when it is missing.
std::string ReadUserRegistryText(const char* key, const char* value);

} // namespace veltrane::test
