/*
 * Drives an owner-drawn button through four mouse modes and paints the strip frame that each mode
 * maps to. Attach puts a BitButtonState pointer in the control's extra bytes, and BitButtonWndProc
 * fetches it for every message. Mouse moves switch between normal and hover, or, while captured,
 * between pressed inside and pressed outside. A release inside posts commandId to the parent.
 * Paint fills with the button-face colour taken at static initialisation, then alpha-blends one
 * frame-high slice of the strip.
 */
#include "services/BitButton.h"

namespace veltrane {

using namespace platform;

COLORREF g_buttonFaceColour = 0;

void InitButtonFaceColour() {
    g_buttonFaceColour = GetSysColor(COLOR_BTNFACE);
}

namespace {

// Runs with the module's other static initialisers, before the load-time entry.
[[maybe_unused]] const bool g_buttonFaceColourTaken = (InitButtonFaceColour(), true);

BitButtonState* StateOf(HWND window) {
    return reinterpret_cast<BitButtonState*>(GetWindowLongPtrA(window, 0));
}

} // namespace

void BitButtonState::Attach(HWND dialog, HBITMAP strip, BitButtonState* state) {
    state->parent = dialog;
    state->commandId = kLinkButtonId;
    state->strip = strip;
    state->button = GetDlgItem(dialog, kLinkButtonId);
    if (state->strip == nullptr || state->button == nullptr) {
        return;
    }
    // The pointer is stored only once both handles exist; before that the extra bytes read as
    // zero, and the window procedure hands every message to DefWindowProcA.
    SetWindowLongPtrA(state->button, 0, reinterpret_cast<LONG_PTR>(state));
    BITMAP size{};
    GetObjectA(strip, sizeof size, &size);
    // The strip's three frames are stacked, so the button is a third of the bitmap's height: a 90
    // by 120 strip gives a 90 by 40 button.
    SetWindowPos(state->button, nullptr, 0, 0, size.bmWidth, size.bmHeight / 3,
                 SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOMOVE);
    GetClientRect(state->button, &state->clientRect);
}

int32_t BitButtonState::FrameFor(int32_t state) {
    switch (state) {
    case ModeHover:
    case ModePressedOutside:
        return FrameHover;
    case ModePressedInside:
        return FramePressed;
    default:
        return FrameNormal;
    }
}

void BitButtonState::Repaint() {
    InvalidateRect(button, &clientRect, FALSE_);
}

void BitButtonState::MouseMove(LPARAM position) {
    // The words are read unsigned, so a captured point left of or above the control becomes a
    // large coordinate, which PtInRect still counts as outside.
    const POINT point{LOWORD(static_cast<uintptr_t>(position)),
                      HIWORD(static_cast<uintptr_t>(position))};
    const bool inside = PtInRect(&clientRect, point) != 0;
    switch (state) {
    case ModeNormal:
        if (inside) {
            state = ModeHover;
            // This asks for one WM_MOUSELEAVE, so hover ends even when the pointer leaves without
            // another move inside.
            TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, button, HOVER_DEFAULT};
            TrackMouseEvent(&request);
            Repaint();
        }
        break;
    case ModeHover:
        if (!inside) {
            state = ModeNormal;
            Repaint();
        }
        break;
    case ModePressedInside:
        if (!inside) {
            state = ModePressedOutside;
            Repaint();
        }
        break;
    case ModePressedOutside:
        if (inside) {
            state = ModePressedInside;
            Repaint();
        }
        break;
    default:
        break;
    }
}

void BitButtonState::ButtonUp() {
    if (state == ModePressedInside) {
        state = ModeHover;
        Repaint();
        // The command is posted, so the dialog handles it after this message returns.
        PostMessageA(parent, WM_COMMAND, static_cast<WPARAM>(commandId), 0);
    } else if (state == ModePressedOutside) {
        state = ModeNormal;
    }
    // Losing the capture brings WM_CAPTURECHANGED, which ends every press in the normal
    // state: the hover frame comes back only with the next move inside.
    ReleaseCapture();
    Repaint();
}

void BitButtonState::Paint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(button, &paint);
    if (dc == nullptr) {
        return;
    }
    HBRUSH face = CreateSolidBrush(g_buttonFaceColour);
    FillRect(dc, &clientRect, face);
    DeleteObject(face);

    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, strip);
    const int width = clientRect.right - clientRect.left;
    const int height = clientRect.bottom - clientRect.top;
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // The source row is frame index times frame height: with height 40, hover (frame 1) reads rows
    // 40 to 79.
    AlphaBlend(dc, clientRect.left, clientRect.top, width, height, memory, 0,
               FrameFor(state) * height, width, height, blend);
    SelectObject(memory, previous);
    DeleteDC(memory);
    EndPaint(button, &paint);
}

LRESULT BitButtonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    BitButtonState* self = StateOf(window);
    if (self == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_PAINT:
        self->Paint();
        return 0;
    case WM_MOUSEMOVE:
        self->MouseMove(lParam);
        return 0;
    case WM_LBUTTONDOWN:
        // Capture keeps moves and the release coming while the pointer is outside, which is what
        // the two pressed modes rely on.
        self->state = ModePressedInside;
        SetCapture(self->button);
        self->Repaint();
        return 0;
    case WM_LBUTTONUP:
        self->ButtonUp();
        return 0;
    case WM_MOUSELEAVE:
        if (self->state == ModeHover) {
            self->state = ModeNormal;
            self->Repaint();
        }
        return 0;
    case WM_CAPTURECHANGED:
        self->state = ModeNormal;
        self->Repaint();
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace veltrane
