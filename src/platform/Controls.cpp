// How our dialogs and their built-in controls look and answer: the dialog manager's
// defaults, push buttons, check boxes and static texts, and the frame with its caption.
#include <algorithm>

#include "platform/Gdi.h"
#include "platform/SystemFont.h"
#include "platform/Window.h"
#include "platform/WindowModel.h"

namespace veltrane::platform {

namespace {

// Side in pixels of a check box's square; its label starts 4 pixels to its right.
constexpr int kCheckBoxSide = 11;

// Draws a 1-pixel border inside r as four strips; for r = {0, 0, 10, 5} these are rows 0 and 4 and
// columns 0 and 9.
void FrameRect(DeviceContext& dc, const RECT& r, COLORREF colour) {
    FillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, colour);
    FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colour);
    FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, colour);
    FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, colour);
}

// A tick in a box whose top-left is (x, y): a short stroke down, a long one up.
void DrawTick(DeviceContext& dc, int x, int y, COLORREF colour) {
    // Each point fills a 1 by 2 rectangle: down from (2, 5) to (4, 7), then up to (8, 3), all
    // inside the 11-pixel box.
    const POINT stroke[] = {{2, 5}, {3, 6}, {4, 7}, {5, 6}, {6, 5}, {7, 4}, {8, 3}};
    for (const POINT& p : stroke) {
        FillSolid(dc, RECT{x + p.x, y + p.y, x + p.x + 1, y + p.y + 2}, colour);
    }
}

// Paints check boxes and push buttons; any style whose type is not BS_AUTOCHECKBOX is drawn as a
// push button.
void PaintButton(Window& button) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(&button, &paint);
    if (dc == nullptr) {
        return;
    }
    const RECT client = button.ClientRect();
    FillSolid(*dc, client, GetSysColor(COLOR_BTNFACE));
    const int textY = (client.bottom - kLineHeight) / 2;
    if ((button.style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        // The box is centred vertically at the left edge; a client 20 high gives boxY = 4, so the
        // box covers rows 4..14.
        const int boxY = (client.bottom - kCheckBoxSide) / 2;
        const RECT box{0, boxY, kCheckBoxSide, boxY + kCheckBoxSide};
        FillSolid(*dc, box, GetSysColor(COLOR_WINDOW));
        FrameRect(*dc, box, GetSysColor(COLOR_BTNSHADOW));
        if (button.check == BST_CHECKED) {
            DrawTick(*dc, 0, boxY, GetSysColor(COLOR_BTNTEXT));
        }
        DrawTextLine(*dc, kCheckBoxSide + 4, textY, button.text, GetSysColor(COLOR_BTNTEXT));
    } else {
        // The default push button gets a second highlight frame one pixel inside the first, a
        // 2-pixel border.
        const bool isDefault = (button.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        FrameRect(*dc, client,
                  isDefault ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNSHADOW));
        if (isDefault) {
            FrameRect(*dc, RECT{1, 1, client.right - 1, client.bottom - 1},
                      GetSysColor(COLOR_HIGHLIGHT));
        }
        // The label is centred from its measured width.
        const int textX = (client.right - TextWidth(button.text)) / 2;
        DrawTextLine(*dc, textX, textY, button.text, GetSysColor(COLOR_BTNTEXT));
    }
    EndPaint(&button, &paint);
}

void PaintStatic(Window& label) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(&label, &paint);
    if (dc == nullptr) {
        return;
    }
    FillSolid(*dc, label.ClientRect(), GetSysColor(COLOR_BTNFACE));
    DrawTextLine(*dc, 0, 0, label.text, GetSysColor(COLOR_WINDOWTEXT));
    EndPaint(&label, &paint);
}

// Draws straight onto the dialog's surface, clipped to the whole surface and outside BeginPaint,
// so it can run after the controls and sit over them.
void PaintFrame(Window& dialog) {
    DeviceContext dc;
    dc.target = dialog.surface.get();
    dc.clip = RECT{0, 0, dialog.surface->width, dialog.surface->height};
    const RECT whole{0, 0, dialog.Width(), dialog.Height()};
    FrameRect(dc, whole, GetSysColor(COLOR_BTNSHADOW));
    FillSolid(
        dc, RECT{kFrameWidth, kFrameWidth, whole.right - kFrameWidth, kFrameWidth + kCaptionHeight},
        GetSysColor(COLOR_ACTIVECAPTION));
    // Narrowing the clip stops a long caption 2 pixels before the right frame strip.
    dc.clip.right = whole.right - kFrameWidth - 2;
    DrawTextLine(dc, kFrameWidth + 5, kFrameWidth + (kCaptionHeight - kLineHeight) / 2, dialog.text,
                 GetSysColor(COLOR_CAPTIONTEXT));
}

} // namespace

// Gives the dialog's own procedure the first call; a message it leaves unhandled (result 0) falls
// through to DefWindowProcA.
LRESULT DialogManagerProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* dialog = WindowFromHandle(handle);
    if (dialog == nullptr) {
        return 0;
    }
    if (dialog->dialogProc != nullptr) {
        const INT_PTR handled = dialog->dialogProc(handle, message, wParam, lParam);
        // What the caller's procedure handled is answered with its own result.
        if (handled != 0 || message == WM_INITDIALOG) {
            return handled;
        }
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}

LRESULT ButtonProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* button = WindowFromHandle(handle);
    if (button == nullptr) {
        return 0;
    }
    switch (message) {
    case BM_GETCHECK:
        return button->check;
    case BM_SETCHECK:
        // Any wParam other than BST_CHECKED unchecks, and the invalidation makes the next update
        // repaint the box.
        button->check = wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
        InvalidateRect(handle, nullptr, TRUE_);
        return 0;
    case WM_PAINT:
        PaintButton(*button);
        return 0;
    default:
        return DefWindowProcA(handle, message, wParam, lParam);
    }
}

LRESULT StaticProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* label = WindowFromHandle(handle);
    if (label == nullptr) {
        return 0;
    }
    if (message == WM_PAINT) {
        PaintStatic(*label);
        return 0;
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}

// Order matters: the dialog is painted first, then the visible controls on top, and the frame last
// over everything. When the dialog repaints, each visible control is invalidated before its
// needsPaint is checked, since the dialog's paint lies under them. Hidden controls are skipped.
void UpdateDialog(Window& dialog) {
    const bool all = dialog.needsPaint;
    if (all) {
        SendMessageA(&dialog, WM_PAINT, 0, 0);
    }
    for (auto& control : dialog.children) {
        if (!control->visible) {
            continue;
        }
        if (all) {
            InvalidateRect(control.get(), nullptr, TRUE_);
        }
        if (control->needsPaint) {
            SendMessageA(control.get(), WM_PAINT, 0, 0);
        }
    }
    PaintFrame(dialog);
}

} // namespace veltrane::platform
