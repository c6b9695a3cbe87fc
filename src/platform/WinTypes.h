// The types, records and constants of the Windows API subset the module calls, declared
// from what the module expects of them. Handles of things our platform layer makes are
// pointers to its own classes, opaque outside it; windows and modules keep the boundary's
// untyped HWND and HINSTANCE.
#pragma once

#include <cstdint>

#include "veltrane/Unknown.h"

namespace veltrane::platform {

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = uint32_t;
using ATOM = uint16_t;
using LONG_PTR = intptr_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t; // 0x00BBGGRR
using REGSAM = uint32_t;
using HMODULE = HINSTANCE;
using HGDIOBJ = void*;

// A handle of these five kinds is a pointer to one of these classes, so handing an HBRUSH where an
// HDC is wanted fails to compile; HICON and HMENU stay untyped.
class Bitmap;
class Brush;
class DeviceContext;
class RegistryKey;
class Cursor;
using HBITMAP = Bitmap*;
using HBRUSH = Brush*;
using HDC = DeviceContext*;
using HKEY = RegistryKey*;
using HCURSOR = Cursor*;
using HICON = void*;
using HMENU = void*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Where the model's functions in Window.cpp answer a BOOL, they answer exactly one of these two
// values.
constexpr BOOL FALSE_ = 0;
constexpr BOOL TRUE_ = 1;

// Right and bottom are exclusive, as PtInRect and Width() treat them: {10, 20, 110, 45} is 100
// wide and 25 high, and the point (110, 30) lies outside it.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

// Splits a WPARAM or LPARAM into 16-bit halves: 0x00020001 gives low 1 and high 2, and any bits
// above the lowest 32 are dropped.
constexpr WORD LOWORD(uintptr_t value) {
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
// The halves are packed in 32 bits before widening, so where LPARAM is 64 bits MAKELPARAM(0xFFFF,
// 0xFFFF) is 4294967295 rather than -1.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
// Red takes the lowest byte: RGB(0x12, 0x34, 0x56) is 0x00563412, and GetRValue, GetGValue and
// GetBValue recover 0x12, 0x34 and 0x56.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// A resource named by number travels in the name pointer, as the Windows API does it.
inline const char* MAKEINTRESOURCEA(WORD id) {
    // The id becomes the pointer's value, so the result points at no memory and must never be read
    // as a string.
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(id));
}
// Any pointer value below 0x10000 counts as a number; RegisterClassA and UnregisterClassA refuse
// such names instead of reading them.
inline bool IS_INTRESOURCE(const char* name) {
    return (reinterpret_cast<uintptr_t>(name) >> 16) == 0;
}

// --- messages ----------------------------------------------------------------------------
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
// The check state these carry in wParam or the result is one of the BST_ values below.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;

constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDHELP = 9;

// --- window classes and styles -----------------------------------------------------------
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_TABSTOP = 0x00010000;
// A button's kind sits in the low four bits, which BS_TYPEMASK extracts: WS_VISIBLE | WS_TABSTOP |
// BS_AUTOCHECKBOX masked gives 3, the auto check box that NewControl looks for.
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_TYPEMASK = 0xF;

// RegisterClassA keeps a copy of this record, with its two string pointers cleared; cbWndExtra
// must lie in 0 to 40, and a control of the class gets that many zeroed extra bytes.
struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};

// SetWindowPos reads SWP_NOMOVE, SWP_NOSIZE and SWP_SHOWWINDOW; it takes no notice of the
// insert-after window.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_SHOWWINDOW = 0x0040;

// A numeric resource name, so LoadCursorA compares the pointer itself with it and never reads it
// as text.
inline const char* const IDC_ARROW = MAKEINTRESOURCEA(32512);

// --- mouse tracking ----------------------------------------------------------------------
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

// TrackMouseEvent refuses a request whose cbSize differs from this record's size and acts on
// TME_LEAVE alone.
struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};

// --- drawing -----------------------------------------------------------------------------
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_HIGHLIGHT = 13;

// BeginPaint fills this: rcPaint, in client coordinates, is the area marked since the last paint,
// or all zeros when none was marked.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};

constexpr BYTE AC_SRC_OVER = 0x00;
constexpr BYTE AC_SRC_ALPHA = 0x01;

// Four single bytes in all; the Gdi.cpp AlphaBlend copies the record whole into one 32-bit value.
struct BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
};

// --- registry ----------------------------------------------------------------------------
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// --- shell and help ----------------------------------------------------------------------
constexpr int SW_SHOWNORMAL = 1;
constexpr UINT HH_HELP_CONTEXT = 15;

} // namespace veltrane::platform
