// The window model: messages, extra bytes, capture and the leave notice, and handles the
// model did not make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Pointer.h"
#include "platform/WindowModel.h"

namespace {

using namespace veltrane::platform;

// One entry per message that RecordingProc sees, except WM_PAINT, kept in arrival order so tests
// can compare exact sequences.
struct Received {
    HWND window;
    UINT message;
    LPARAM lParam;
};
// Global because the window procedure is a plain function with no context pointer; SetUp clears
// it, so each test sees only the messages its own actions caused.
std::vector<Received> g_received;

// Records the message and then defers to DefWindowProcA. A button press makes the window take the
// capture, which is what PointerGoesToTheCaptureAndLeavesOnce relies on. Each move asks for a
// leave notice.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Paint messages are skipped so that repaints cannot add entries to the exact message lists
    // the tests expect.
    if (message != WM_PAINT) {
        g_received.push_back({window, message, lParam});
    }
    if (message == WM_LBUTTONDOWN) {
        SetCapture(window);
    }
    if (message == WM_MOUSEMOVE) {
        // TME_LEAVE asks for a WM_MOUSELEAVE when the pointer leaves this window; the pointer test
        // expects exactly one of them even though every move renews the request.
        TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, HOVER_DEFAULT};
        TrackMouseEvent(&request);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowModelTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so "Recording" stays registered across tests;
    // ClassNamesAreTakenOnce depends on that to see re-registration refused. The 8 extra bytes
    // hold exactly one 8-byte value at offset 0.
    static void SetUpTestSuite() {
        WNDCLASSA recording{};
        recording.lpfnWndProc = RecordingProc;
        recording.cbWndExtra = 8;
        recording.lpszClassName = "Recording";
        RegisterClassA(&recording);
    }
    void SetUp() override {
        g_received.clear();
        // Layout used by the pointer test: a covers x 10..50 and b covers x 60..100, both over y
        // 10..30. Dialog point (20,20) falls in a, and (70,20) falls in b.
        dialog_ = NewDialog(200, 120);
        a_ = NewControl(*dialog_, "Recording", 1, "a", WS_VISIBLE, RECT{10, 10, 50, 30});
        b_ = NewControl(*dialog_, "Recording", 2, "b", WS_VISIBLE, RECT{60, 10, 100, 30});
        // A failed ASSERT in SetUp skips the test body, so no test runs against missing controls.
        ASSERT_NE(a_, nullptr);
        ASSERT_NE(b_, nullptr);
    }
    void TearDown() override { DestroyDialog(dialog_); }

    // Keeps only the given window's messages, in the order they arrived.
    std::vector<UINT> MessagesTo(HWND window) {
        std::vector<UINT> messages;
        for (const Received& r : g_received) {
            if (r.window == window) {
                messages.push_back(r.message);
            }
        }
        return messages;
    }

    Window* dialog_ = nullptr;
    Window* a_ = nullptr;
    Window* b_ = nullptr;
};

TEST_F(WindowModelTest, ControlsByIdAndTheirTexts) {
    EXPECT_EQ(GetDlgItem(dialog_, 2), b_);
    EXPECT_EQ(GetDlgItem(dialog_, 3), nullptr);
    EXPECT_TRUE(SetDlgItemTextA(dialog_, 1, "new text"));
    char text[5] = {};
    // A buffer of 5 holds 4 characters plus the terminator, and the answer counts only the
    // characters copied.
    EXPECT_EQ(GetDlgItemTextA(dialog_, 1, text, sizeof text), 4u); // cut to the buffer
    EXPECT_STREQ(text, "new ");
    EXPECT_FALSE(SetDlgItemTextA(dialog_, 3, "x"));
}

TEST_F(WindowModelTest, ExtraBytesHoldWholePointersOnly) {
    EXPECT_EQ(SetWindowLongPtrA(a_, 0, 0x1234), 0);
    EXPECT_EQ(SetWindowLongPtrA(a_, 0, 0x5678), 0x1234); // answers what it replaced
    EXPECT_EQ(GetWindowLongPtrA(a_, 0), 0x5678);
    EXPECT_EQ(SetWindowLongPtrA(a_, 1, 1), 0); // 8 bytes from 1 pass the end
    EXPECT_EQ(SetWindowLongPtrA(a_, -1, 1), 0);
    EXPECT_EQ(GetWindowLongPtrA(dialog_, 0), 0); // a dialog has none
}

TEST_F(WindowModelTest, CaptureChangesAreAnnounced) {
    // SetCapture answers the previous holder, which is null here because SetUp starts every test
    // with no capture.
    EXPECT_EQ(SetCapture(a_), nullptr);
    EXPECT_EQ(GetCapture(), a_);
    EXPECT_EQ(SetCapture(b_), a_);
    // Only the window losing the capture is told; b, which gains it, receives nothing at this
    // point.
    EXPECT_EQ(MessagesTo(a_), std::vector<UINT>{WM_CAPTURECHANGED});
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(MessagesTo(b_), std::vector<UINT>{WM_CAPTURECHANGED});
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(ReleaseCapture()); // nothing to release: nobody is told
    // The total is exactly two: one to a when b took the capture, and one to b on the first
    // release.
    EXPECT_EQ(g_received.size(), 2u);
}

TEST_F(WindowModelTest, PointerGoesToTheCaptureAndLeavesOnce) {
    // The first move lands in a's client area at (20-10, 20-10) = (10,10), checked below through
    // g_received[0].
    PointerMove(dialog_, POINT{20, 20}); // over a
    PointerPress(dialog_);               // a takes the capture
    // Because a holds the capture, a receives this move at x 70-10 = 60 (g_received[2]) and b
    // receives nothing.
    PointerMove(dialog_, POINT{70, 20}); // over b, but a has the capture
    PointerRelease(dialog_);
    std::vector<UINT> toA = MessagesTo(a_);
    // The leave notice is posted, so it arrives after the move that caused it.
    EXPECT_EQ(toA, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSELEAVE,
                                      WM_LBUTTONUP}));
    EXPECT_TRUE(MessagesTo(b_).empty());
    // Positions arrive in the receiving window's client coordinates, wrapped to 16 bits.
    ASSERT_GE(g_received.size(), 4u);
    EXPECT_EQ(LOWORD(g_received[0].lParam), 10);
    EXPECT_EQ(HIWORD(g_received[0].lParam), 10);
    EXPECT_EQ(LOWORD(g_received[2].lParam), 60);
    // PointerRelease does not drop the capture, because RecordingProc never releases it, so the
    // test hands it back itself.
    ReleaseCapture();
}

TEST_F(WindowModelTest, PostedMessagesWaitForTheLoop) {
    // Posting only queues the message; it is delivered when PumpMessages runs the loop.
    EXPECT_TRUE(PostMessageA(a_, WM_COMMAND, 7, 0));
    EXPECT_TRUE(MessagesTo(a_).empty());
    PumpMessages();
    EXPECT_EQ(MessagesTo(a_), std::vector<UINT>{WM_COMMAND});
}

TEST_F(WindowModelTest, ForeignHandlesAreRefused) {
    int notAWindow = 0;
    // The address of a local int serves as a handle the model never created; the last check
    // confirms nothing was written through it.
    HWND foreign = &notAWindow;
    EXPECT_FALSE(IsWindow(foreign));
    EXPECT_EQ(SendMessageA(foreign, WM_SETTEXT, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(foreign, WM_COMMAND, 1, 0));
    EXPECT_EQ(SetCapture(foreign), nullptr);
    EXPECT_EQ(GetDlgItem(foreign, 1), nullptr);
    EXPECT_FALSE(InvalidateRect(foreign, nullptr, TRUE_));
    EXPECT_EQ(notAWindow, 0);
}

TEST_F(WindowModelTest, ClassNamesAreTakenOnce) {
    WNDCLASSA again{};
    again.lpfnWndProc = RecordingProc;
    again.lpszClassName = "RECORDING"; // names compare without case
    EXPECT_EQ(RegisterClassA(&again), 0);
    // "Button" is refused as well, so the model already holds that name.
    again.lpszClassName = "Button";
    EXPECT_EQ(RegisterClassA(&again), 0);
    EXPECT_EQ(RegisterClassA(nullptr), 0);
    // Creating a control of a class nobody registered yields null rather than a window.
    EXPECT_EQ(NewControl(*dialog_, "Nobody's class", 9, "", 0, RECT{0, 0, 1, 1}), nullptr);
}

// Only the instance that registered a class can take it back; its name is free after.
TEST_F(WindowModelTest, AClassIsUnregisteredByItsOwnInstanceOnly) {
    // The addresses of two locals act as two distinct instance handles.
    int owner = 0;
    int stranger = 0;
    WNDCLASSA passing{};
    passing.lpfnWndProc = RecordingProc;
    passing.hInstance = &owner;
    passing.lpszClassName = "Passing";
    const ATOM first = RegisterClassA(&passing);
    ASSERT_NE(first, 0);
    EXPECT_FALSE(UnregisterClassA("Passing", &stranger));
    EXPECT_FALSE(UnregisterClassA("Nobody's class", &owner));
    EXPECT_FALSE(UnregisterClassA(nullptr, &owner));
    // Unregistering matches the name without case, like registration.
    EXPECT_TRUE(UnregisterClassA("PASSING", &owner));
    // Once the class is unregistered, no control of it can be made.
    EXPECT_EQ(NewControl(*dialog_, "Passing", 9, "", 0, RECT{0, 0, 1, 1}), nullptr);
    const ATOM second = RegisterClassA(&passing);
    EXPECT_NE(second, 0);
    EXPECT_NE(second, first); // atoms are not reused
    EXPECT_TRUE(UnregisterClassA("Passing", &owner));
}

TEST_F(WindowModelTest, PtInRectExcludesRightAndBottom) {
    const RECT r{0, 0, 120, 30};
    // The rectangle is half-open: left and top edges are inside, while right and bottom are
    // outside.
    EXPECT_TRUE(PtInRect(&r, POINT{0, 0}));
    EXPECT_TRUE(PtInRect(&r, POINT{119, 29}));
    EXPECT_FALSE(PtInRect(&r, POINT{120, 29}));
    EXPECT_FALSE(PtInRect(&r, POINT{119, 30}));
    EXPECT_FALSE(PtInRect(&r, POINT{65535, 5}));
}

} // namespace
