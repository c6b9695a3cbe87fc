// A person's mouse over a dialog of the model: moving, pressing and releasing the left
// button. Each call delivers what a window system would (the capture gets the mouse when
// it is set, else the control under the pointer), posts the leave notice a window asked
// for once the pointer is off it, and then runs PumpMessages.
#pragma once

#include "platform/WinTypes.h"

namespace veltrane::platform {

// `point` is in the dialog's client area.
void PointerMove(HWND dialog, POINT point);
void PointerPress(HWND dialog);
void PointerRelease(HWND dialog);

} // namespace veltrane::platform
