// The windows behind window handles, for the platform layer's own use. A dialog owns its
// controls and a pixel surface that it and its controls paint into.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/GdiObjects.h"
#include "platform/WinTypes.h"

namespace veltrane::platform {

// The frame our dialogs are drawn with: a one-pixel border and a caption bar.
constexpr int kFrameWidth = 1;
constexpr int kCaptionHeight = 18;

class Window {
public:
    std::string className;
    WNDPROC proc = nullptr;       // the class's procedure; a dialog's is the dialog manager's
    DLGPROC dialogProc = nullptr; // dialogs only: the caller's procedure
    Window* parent = nullptr;     // a control's dialog; null for a dialog
    HWND owner = nullptr;         // a dialog's owner, any handle
    int id = 0;
    std::string text;
    DWORD style = 0;
    RECT rect{0, 0, 0, 0}; // a control: in its dialog's client area; a dialog: its size
    bool visible = true;
    UINT check = BST_UNCHECKED;
    std::vector<uint8_t> extra;
    HBRUSH background = nullptr;
    bool trackingLeave = false;

    bool needsPaint = false;
    bool erase = false;
    RECT invalid{0, 0, 0, 0};

    std::vector<std::unique_ptr<Window>> children; // a dialog's controls, in z-order
    std::unique_ptr<Bitmap> surface;               // a dialog's pixels, frame included
    bool ended = false;
    INT_PTR result = 0;

    HWND Handle() { return this; }
    bool IsDialog() const { return parent == nullptr; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    // The dialog this window belongs to (itself for a dialog).
    Window& Top() { return parent != nullptr ? *parent : *this; }
    // Where the window's client (0, 0) lies on its dialog's surface.
    POINT SurfaceOrigin() const;
    RECT ClientRect() const;
};

// The live window behind a handle, or null for any handle the model did not make. The
// handle itself is never read.
Window* WindowFromHandle(HWND handle);
// Whether `handle` is a live window of the model; when it is, `owner` := the owner of its
// dialog. Safe on any thread: the window cannot go while its owner is read.
bool FindDialogOwner(HWND handle, HWND& owner);

// A new dialog window of the given size (frame included) and owner (any handle, kept but
// never read), with its surface, registered.
Window* NewDialog(int width, int height, HWND owner = nullptr);
// A new control in `dialog`; null when the class is not known. Built-in classes: "Button"
// and "Static".
Window* NewControl(Window& dialog, const std::string& className, int id, const std::string& text,
                   DWORD style, RECT rect);
// Sends WM_DESTROY to the dialog's controls and then the dialog, drops the capture and any
// posted message of theirs, and frees them.
void DestroyDialog(Window* dialog);

// Paints every marked window of the dialog (a marked dialog repaints all its controls),
// then its frame and caption.
void UpdateDialog(Window& dialog);

// The window procedure of every dialog: the caller's procedure first, then our defaults.
LRESULT DialogManagerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The built-in controls' procedures.
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace veltrane::platform
