// Windows: windows, their words and texts, capture and painting are the system's.
#include "platform/Window.h"

#include "platform/win32/WindowSystemApi.h"

namespace veltrane::platform {

// The class record reaches the system as the same pointer; WindowSystemApi.cpp checks at compile
// time that its size matches the system's WNDCLASSA.
ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    return win32::RegisterWindowClass(windowClass);
}

BOOL UnregisterClassA(const char* className, HINSTANCE instance) {
    return win32::UnregisterWindowClass(className, instance);
}

// The bridge answers a bare pointer, which is the system's cursor handle cast back to this layer's
// type.
HCURSOR LoadCursorA(HINSTANCE instance, const char* name) {
    return static_cast<HCURSOR>(win32::LoadCursorFrom(instance, name));
}

BOOL IsWindow(HWND window) {
    return win32::IsWindowHandle(window);
}

HWND GetDlgItem(HWND dialog, int id) {
    return win32::DialogItem(dialog, id);
}

// The pointer-sized value passes through unchanged both ways, so a pointer stored in a window's
// extra bytes comes back whole.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    return win32::SetWindowWord(window, index, value);
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    return win32::WindowWord(window, index);
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    return win32::PlaceWindow(window, insertAfter, x, y, width, height, flags);
}

BOOL GetClientRect(HWND window, RECT* rect) {
    return win32::ClientRect(window, rect);
}

BOOL SetWindowTextA(HWND window, const char* text) {
    return win32::SetText(window, text);
}

int GetWindowTextA(HWND window, char* text, int capacity) {
    return win32::GetText(window, text, capacity);
}

BOOL SetDlgItemTextA(HWND dialog, int id, const char* text) {
    return win32::SetItemText(dialog, id, text);
}

UINT GetDlgItemTextA(HWND dialog, int id, char* text, int capacity) {
    return win32::ItemText(dialog, id, text, capacity);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    return win32::CheckButton(dialog, id, check);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return win32::ButtonChecked(dialog, id);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return win32::Send(window, message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return win32::Post(window, message, wParam, lParam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return win32::DefaultProcedure(window, message, wParam, lParam);
}

HWND SetCapture(HWND window) {
    return win32::Capture(window);
}

BOOL ReleaseCapture() {
    return win32::EndCapture();
}

HWND GetCapture() {
    return win32::CaptureWindow();
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* request) {
    return win32::TrackMouse(request);
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    return win32::Invalidate(window, rect, erase);
}

// Only the paint record's first 32 bytes (device context, erase flag, update rectangle) are filled
// in, and EndPaint is then given this same record, from which FinishPaint rebuilds the system's.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    return static_cast<HDC>(win32::StartPaint(window, paint));
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    return win32::FinishPaint(window, paint);
}

// The point is passed on as two coordinates and rebuilt on the other side, so no POINT record
// crosses the bridge.
BOOL PtInRect(const RECT* rect, POINT point) {
    return win32::PointInRect(rect, point.x, point.y);
}

// Returns as soon as this thread's queue is empty; it never waits for a message to arrive.
void PumpMessages() {
    win32::DispatchWaitingMessages();
}

} // namespace veltrane::platform
