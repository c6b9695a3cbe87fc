/*
 * Simulates the left mouse button over a model dialog. PointerMove stores its client point in
 * g_position, posts WM_MOUSELEAVE to controls the pointer has left that asked for one, then sends
 * WM_MOUSEMOVE. Press and release reuse that stored point, which is (-1,-1) before any move. Each
 * call ends with PumpMessages, so posted notices are handled before it returns.
 */
#include "platform/Pointer.h"

#include "platform/Window.h"
#include "platform/WindowModel.h"

namespace veltrane::platform {

namespace {

POINT g_position{-1, -1}; // in the client area of the dialog last moved over

// The visible control under a client point, else the dialog.
Window* WindowAt(Window& dialog, POINT point) {
    // Walked from the back, so where controls overlap, the one later in children wins.
    for (auto control = dialog.children.rbegin(); control != dialog.children.rend(); ++control) {
        if ((*control)->visible && PtInRect(&(*control)->rect, point)) {
            return control->get();
        }
    }
    return &dialog;
}

// Window coordinates travel as two 16-bit words, negative ones wrapped as the system does.
LPARAM PointFor(Window& target, POINT point) {
    const POINT origin = target.SurfaceOrigin();
    const POINT top = target.Top().SurfaceOrigin();
    // Example: point (10,5), dialog origin (0,0) and control origin (4,2) give (6,3).
    const LONG x = point.x + top.x - origin.x;
    const LONG y = point.y + top.y - origin.y;
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

void Deliver(Window& dialog, UINT message) {
    Window* target = WindowFromHandle(GetCapture());
    // A capture held by a window of another dialog is passed over, and the control under the
    // pointer gets the message instead.
    if (target == nullptr || &target->Top() != &dialog) {
        target = WindowAt(dialog, g_position);
    }
    SendMessageA(target, message, 0, PointFor(*target, g_position));
}

} // namespace

void PointerMove(HWND handle, POINT point) {
    Window* dialog = WindowFromHandle(handle);
    if (dialog == nullptr || !dialog->IsDialog()) {
        return;
    }
    g_position = point;
    Window* under = WindowAt(*dialog, point);
    for (auto& control : dialog->children) {
        if (control->trackingLeave && control.get() != under) {
            control->trackingLeave = false;
            PostMessageA(control.get(), WM_MOUSELEAVE, 0, 0);
        }
    }
    Deliver(*dialog, WM_MOUSEMOVE);
    PumpMessages();
}

void PointerPress(HWND handle) {
    Window* dialog = WindowFromHandle(handle);
    if (dialog == nullptr || !dialog->IsDialog()) {
        return;
    }
    Deliver(*dialog, WM_LBUTTONDOWN);
    PumpMessages();
}

void PointerRelease(HWND handle) {
    Window* dialog = WindowFromHandle(handle);
    if (dialog == nullptr || !dialog->IsDialog()) {
        return;
    }
    Deliver(*dialog, WM_LBUTTONUP);
    PumpMessages();
}

} // namespace veltrane::platform
