// The window calls the module makes, over our in-process window model: window classes,
// controls by id, texts and check marks, window extra bytes, messages sent and posted,
// the mouse capture and its leave notice, invalidation and painting.
//
// A window handle of the model is the address of its window; a handle the model did not
// make is refused (the call answers 0 or FALSE) and never read.
#pragma once

#include "platform/WinTypes.h"

namespace veltrane::platform {

// Answers the class's atom; 0 for a null record, a nameless class or a name already taken.
ATOM RegisterClassA(const WNDCLASSA* windowClass);
// Removes the class registered under `className` by `instance`; FALSE when there is none.
BOOL UnregisterClassA(const char* className, HINSTANCE instance);
// The stock arrow cursor for IDC_ARROW; null for anything else.
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);

BOOL IsWindow(HWND window);
HWND GetDlgItem(HWND dialog, int id);
// Reads and writes the window's extra bytes at `index`; 0 when they do not hold a whole
// LONG_PTR there. The setter answers the value it replaced.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// A control's client area is its whole rectangle; a dialog's lies inside its frame.
BOOL GetClientRect(HWND window, RECT* rect);

BOOL SetWindowTextA(HWND window, const char* text);
int GetWindowTextA(HWND window, char* text, int capacity);
BOOL SetDlgItemTextA(HWND dialog, int id, const char* text);
UINT GetDlgItemTextA(HWND dialog, int id, char* text, int capacity);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queued for the thread's message loop (the modal dialog's, or PumpMessages).
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Taking the capture from another window sends that one WM_CAPTURECHANGED, and so does
// releasing it.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
// TME_LEAVE: WM_MOUSELEAVE is posted once the pointer is no longer over the window.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* request);

// Marks `rect` of the window's client area (all of it for null) for painting.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// The context paints the window's client area; the update region is then valid.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// Right and bottom edges are outside.
BOOL PtInRect(const RECT* rect, POINT point);

// Dispatches every posted message, then paints every window marked for painting. Our
// stand-in for one turn of a message loop; tests call it between their steps.
void PumpMessages();

} // namespace veltrane::platform
