// The owner-drawn link button of the About box: window class "Quorvel BitButton". It draws
// one of three frames of a bitmap strip with per-pixel alpha according to the mouse, and
// sends its command to the dialog when a press inside it is released inside it.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace veltrane {

constexpr const char* kBitButtonClass = "Quorvel BitButton";
constexpr int32_t kLinkButtonId = 232;

// The strip's frames from the top, and the button states that show them.
enum BitButtonFrame : int32_t { FramePressed = 0, FrameHover = 1, FrameNormal = 2 };
enum BitButtonMode : int32_t {
    ModeNormal = 0,
    ModeHover = 1,
    ModePressedInside = 2,
    ModePressedOutside = 3,
};

struct BitButtonState {
    HWND parent = nullptr; // the dialog that receives the command
    int32_t commandId = 0;
    platform::HBITMAP strip = nullptr; // not owned
    platform::RECT clientRect{0, 0, 0, 0};
    HWND button = nullptr;
    int32_t state = ModeNormal;

    // Binds `state` to control 232 of the dialog. With a strip and the control both there,
    // the record goes into the control's extra bytes and the control takes the size of
    // one frame; `state->state` is left as it was.
    static void Attach(HWND dialog, platform::HBITMAP strip, BitButtonState* state);

    // `position` carries the point as two unsigned 16-bit words.
    void MouseMove(platform::LPARAM position);
    void ButtonUp();
    void Paint();
    // Marks the button's client rectangle for painting.
    void Repaint();

    // The strip's frame this state shows.
    static int32_t FrameFor(int32_t state);
};

platform::LRESULT BitButtonWndProc(HWND window, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam);

// The system's button-face colour, taken once when the module's static objects are made.
extern platform::COLORREF g_buttonFaceColour;
void InitButtonFaceColour();

} // namespace veltrane
