/*
 * Drives real windows for tests through Win32 calls. It finds windows by caption by polling,
 * clicks buttons and sends mouse messages with SendMessage, copies a window's on-screen pixels
 * into a Picture, and reads user registry text. Handles travel as void* so callers need not
 * include windows.h.
 */
#include "DialogDriver.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>

namespace veltrane::test {
namespace {

HWND Window(void* window) {
    return static_cast<HWND>(window);
}

LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

} // namespace

void* WaitForWindow(const char* caption, int milliseconds) {
    // Polls every 50 ms; with 20000 ms that is up to 401 tries, the last one at the deadline.
    for (int waited = 0; waited <= milliseconds; waited += 50) {
        if (HWND window = FindWindowA(nullptr, caption)) {
            return window;
        }
        Sleep(50);
    }
    return nullptr;
}

bool WindowExists(void* window) {
    return IsWindow(Window(window)) != 0;
}

void* DialogControl(void* dialog, int id) {
    return GetDlgItem(Window(dialog), id);
}

void ClickControl(void* dialog, int id) {
    // BM_CLICK makes the button behave as if clicked; SendMessage waits until the window's thread
    // has handled it.
    SendMessageA(GetDlgItem(Window(dialog), id), BM_CLICK, 0, 0);
}

bool ControlChecked(void* dialog, int id) {
    return IsDlgButtonChecked(Window(dialog), id) == BST_CHECKED;
}

void MouseMove(void* window, int x, int y) {
    SendMessageA(Window(window), WM_MOUSEMOVE, 0, At(x, y));
}

void MousePress(void* window, int x, int y) {
    // MK_LBUTTON in wParam reports the left button as down during the press.
    SendMessageA(Window(window), WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
}

void MouseRelease(void* window, int x, int y) {
    SendMessageA(Window(window), WM_LBUTTONUP, 0, At(x, y));
}

Picture WindowPicture(void* window) {
    Picture picture;
    RECT rect{};
    if (!GetWindowRect(Window(window), &rect)) {
        // A window that cannot be measured yields the Picture as default-constructed.
        return picture;
    }
    // Painting is asynchronous: let the dialog's thread draw what is pending first.
    RedrawWindow(Window(window), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(200);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section != nullptr) {
        HGDIOBJ previous = SelectObject(memory, section);
        // The copy comes from the screen at the window's rectangle, so anything covering the
        // window ends up in the picture too.
        BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
        // GdiFlush makes the batched copy finish before the DIB bits are read directly.
        GdiFlush();
        picture.width = width;
        picture.height = height;
        picture.bgra.assign(static_cast<const uint8_t*>(bits),
                            static_cast<const uint8_t*>(bits) + size_t(width) * height * 4);
        for (size_t i = 3; i < picture.bgra.size(); i += 4) {
            picture.bgra[i] = 255; // the screen has no alpha
        }
        SelectObject(memory, previous);
        DeleteObject(section);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

std::string ReadUserRegistryText(const char* key, const char* value) {
    char text[256] = {};
    DWORD size = sizeof text;
    // Only REG_SZ values are accepted; a missing key or value, another type, or text too long for
    // the 256-byte buffer gives an empty result.
    if (RegGetValueA(HKEY_CURRENT_USER, key, value, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS) {
        return "";
    }
    return text;
}

} // namespace veltrane::test
