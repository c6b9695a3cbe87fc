/*
 * Keeps the address of every window of the in-process model in a set of live windows, and checks
 * each incoming handle against that set before using it, so a handle the model did not make is
 * refused. NewDialog and NewControl build windows and add them to the set; DestroyDialog sends
 * WM_DESTROY, drops queued messages and removes them before freeing. Sent messages go straight to
 * the window's procedure, while posted ones wait in a queue that PumpMessages drains before
 * UpdateDialog paints each live dialog. Painting is deferred: InvalidateRect merges areas into a
 * window's invalid rectangle, and BeginPaint hands out a context clipped to the window on its
 * dialog's surface and clears the mark. Registered classes, the posted queue and the capture are
 * plain statics used without the lock.
 */
#include "platform/Window.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>

#include "platform/Gdi.h"
#include "platform/WindowModel.h"

namespace veltrane::platform {

// Holds no data; LoadCursorA hands out the address of a single instance.
class Cursor {};

namespace {

// The model serves the thread that shows the dialogs, as a window system's user-interface
// thread does. Only which windows are alive is shared with other threads: a host may pass
// an owner window on any of its threads (help opened while a box is up), and that handle
// is looked up under this lock.
std::mutex g_liveLock;
// Holds addresses only, so testing a handle for membership never reads through it.
std::set<const void*>& LiveWindows() {
    static std::set<const void*> windows;
    return windows;
}

// The caller's record with its string pointers cleared; the name is kept here as given, with its
// case.
struct RegisteredClass {
    WNDCLASSA record;
    std::string name;
    ATOM atom;
};

// Lowers each byte so class names match whatever their case: "BUTTON" and "Button" both become
// "button". The cast to unsigned char keeps bytes above 0x7F out of tolower's undefined negative
// range.
std::string Folded(const std::string& name) {
    std::string folded = name;
    for (char& c : folded) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

// Keyed by the folded name, so one entry stands for every spelling that differs only in case.
std::map<std::string, RegisteredClass>& Classes() {
    static std::map<std::string, RegisteredClass> classes;
    return classes;
}

struct PostedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// First in, first out; it takes no lock, so posting and pumping stay on the model's thread.
std::deque<PostedMessage>& Queue() {
    static std::deque<PostedMessage> queue;
    return queue;
}

// The handle as last given to SetCapture; GetCapture checks it against the live set before
// answering it.
HWND g_capture = nullptr;

void Track(Window* window) {
    std::lock_guard<std::mutex> lock(g_liveLock);
    LiveWindows().insert(window);
}

void Untrack(const Window* window) {
    std::lock_guard<std::mutex> lock(g_liveLock);
    LiveWindows().erase(window);
}

// The smallest rectangle covering both: {0, 0, 10, 10} and {5, 5, 20, 8} give {0, 0, 20, 10}.
RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace

// Recurses up to the dialog, whose client area starts past the border and caption at (1, 19); a
// control whose rect starts at (10, 5) gets (11, 24).
POINT Window::SurfaceOrigin() const {
    if (parent != nullptr) {
        const POINT top = parent->SurfaceOrigin();
        return POINT{top.x + rect.left, top.y + rect.top};
    }
    return POINT{kFrameWidth, kFrameWidth + kCaptionHeight};
}

// A 200 by 100 dialog has client {0, 0, 198, 81}; the max with 0 keeps a dialog smaller than its
// frame from getting a negative size.
RECT Window::ClientRect() const {
    if (parent != nullptr) {
        return RECT{0, 0, Width(), Height()};
    }
    return RECT{0, 0, std::max(0, Width() - 2 * kFrameWidth),
                std::max(0, Height() - 2 * kFrameWidth - kCaptionHeight)};
}

// Only the membership test is under the lock; the caller uses the pointer afterwards without it.
Window* WindowFromHandle(HWND handle) {
    std::lock_guard<std::mutex> lock(g_liveLock);
    if (handle == nullptr || LiveWindows().count(handle) == 0) {
        return nullptr;
    }
    return static_cast<Window*>(handle);
}

// The owner is read while the lock is held, so DestroyDialog's Untrack, and the delete after it,
// cannot run until the read is done.
bool FindDialogOwner(HWND handle, HWND& owner) {
    std::lock_guard<std::mutex> lock(g_liveLock);
    if (handle == nullptr || LiveWindows().count(handle) == 0) {
        return false;
    }
    owner = static_cast<Window*>(handle)->Top().owner;
    return true;
}

// The window stays in the unique_ptr until it is fully built, so if allocating the surface throws
// it is freed without ever being tracked. The surface is at least 1 by 1, and rect is set before
// ClientRect reads it, so the first pump paints the whole client area with erasing.
Window* NewDialog(int width, int height, HWND owner) {
    auto dialog = std::make_unique<Window>();
    dialog->owner = owner;
    dialog->className = "#32770"; // the dialog class's name on Windows
    dialog->proc = DialogManagerProc;
    dialog->rect = RECT{0, 0, width, height};
    dialog->surface = std::make_unique<Bitmap>(std::max(1, width), std::max(1, height));
    dialog->background = GetSysColorBrush(COLOR_BTNFACE);
    dialog->needsPaint = true;
    dialog->erase = true;
    dialog->invalid = dialog->ClientRect();
    Window* raw = dialog.release();
    Track(raw);
    return raw;
}

// Built-in classes are tried first, then registered ones by folded name; RegisterClassA refuses
// "button" and "static", so a registered class cannot shadow them. An unknown class returns null
// before anything is added to the dialog.
Window* NewControl(Window& dialog, const std::string& className, int id, const std::string& text,
                   DWORD style, RECT rect) {
    auto control = std::make_unique<Window>();
    const std::string folded = Folded(className);
    if (folded == "button") {
        control->proc = ButtonProc;
        if ((style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
            control->check = BST_UNCHECKED;
        }
    } else if (folded == "static") {
        control->proc = StaticProc;
    } else {
        const auto found = Classes().find(folded);
        if (found == Classes().end()) {
            return nullptr;
        }
        control->proc = found->second.record.lpfnWndProc;
        // The extra bytes start zeroed, cbWndExtra of them, for GetWindowLongPtrA and
        // SetWindowLongPtrA.
        control->extra.assign(static_cast<size_t>(std::max(0, found->second.record.cbWndExtra)), 0);
        control->background = found->second.record.hbrBackground;
    }
    // Stored as given, not folded.
    control->className = className;
    control->parent = &dialog;
    control->id = id;
    control->text = text;
    control->style = style;
    control->rect = rect;
    control->visible = (style & WS_VISIBLE) != 0;
    control->needsPaint = true;
    control->erase = true;
    control->invalid = control->ClientRect();
    // The pointer is taken before the move; from here on the dialog's children vector owns the
    // control, which goes last in it.
    Window* raw = control.get();
    dialog.children.push_back(std::move(control));
    Track(raw);
    return raw;
}

// The steps run in a set order. The capture is released first, so WM_CAPTURECHANGED reaches a
// window still alive. The queue purge finds its targets through WindowFromHandle, so it must run
// before anything is untracked. Untracking comes before the delete, so lookups on other threads
// fail instead of reaching freed memory. The controls are freed with the dialog through its
// children vector.
void DestroyDialog(Window* dialog) {
    if (dialog == nullptr) {
        return;
    }
    // Covers a capture held by the dialog itself or by any of its controls.
    if (Window* captured = WindowFromHandle(g_capture);
        captured != nullptr && &captured->Top() == dialog) {
        ReleaseCapture();
    }
    for (auto& control : dialog->children) {
        SendMessageA(control.get(), WM_DESTROY, 0, 0);
    }
    SendMessageA(dialog, WM_DESTROY, 0, 0);
    auto& queue = Queue();
    // remove_if keeps the remaining messages in their posted order.
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [dialog](const PostedMessage& posted) {
                                   Window* target = WindowFromHandle(posted.window);
                                   return target != nullptr && &target->Top() == dialog;
                               }),
                queue.end());
    for (auto& control : dialog->children) {
        Untrack(control.get());
    }
    Untrack(dialog);
    delete dialog;
}

// Refuses a null record, a numeric, null or empty name, and extra bytes outside 0 to 40, answering
// 0.
ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
        IS_INTRESOURCE(windowClass->lpszClassName) || *windowClass->lpszClassName == '\0' ||
        windowClass->cbWndExtra < 0 || windowClass->cbWndExtra > 40) {
        return 0;
    }
    const std::string folded = Folded(windowClass->lpszClassName);
    // Names compare folded, so registering "MyClass" after "myclass" fails.
    if (Classes().count(folded) != 0 || folded == "button" || folded == "static") {
        return 0;
    }
    // Atoms are never reused, also after a class is unregistered.
    static ATOM nextAtom = 0xC000;
    const ATOM atom = nextAtom++;
    RegisteredClass entry{*windowClass, windowClass->lpszClassName, atom};
    entry.record.lpszClassName = nullptr; // the caller's string need not outlive the call
    entry.record.lpszMenuName = nullptr;
    Classes().emplace(folded, std::move(entry));
    return atom;
}

// The instance must match the one registered. Controls already made from the class keep the
// procedure copied into them when they were created.
BOOL UnregisterClassA(const char* className, HINSTANCE instance) {
    if (className == nullptr || IS_INTRESOURCE(className)) {
        return FALSE_;
    }
    const auto found = Classes().find(Folded(className));
    if (found == Classes().end() || found->second.record.hInstance != instance) {
        return FALSE_;
    }
    Classes().erase(found);
    return TRUE_;
}

// Only the exact IDC_ARROW pointer value matches; any name given as a string yields null.
HCURSOR LoadCursorA(HINSTANCE, const char* name) {
    static Cursor arrow;
    return name == IDC_ARROW ? &arrow : nullptr;
}

BOOL IsWindow(HWND window) {
    return WindowFromHandle(window) != nullptr ? TRUE_ : FALSE_;
}

// Searches only the window's direct children, so a control handle always yields null; with
// duplicate ids the first in the children vector wins.
HWND GetDlgItem(HWND dialog, int id) {
    Window* window = WindowFromHandle(dialog);
    if (window == nullptr) {
        return nullptr;
    }
    for (auto& control : window->children) {
        if (control->id == id) {
            return control.get();
        }
    }
    return nullptr;
}

// The slot must hold a whole LONG_PTR: with 16 extra bytes and 8-byte LONG_PTR, indexes 0 to 8
// work and 9 is refused. memcpy allows any index alignment. A refusal and a slot that held 0 both
// answer 0.
LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
    Window* window = WindowFromHandle(handle);
    if (window == nullptr || index < 0 ||
        static_cast<size_t>(index) + sizeof(LONG_PTR) > window->extra.size()) {
        return 0;
    }
    LONG_PTR previous = 0;
    std::memcpy(&previous, window->extra.data() + index, sizeof previous);
    std::memcpy(window->extra.data() + index, &value, sizeof value);
    return previous;
}

LONG_PTR GetWindowLongPtrA(HWND handle, int index) {
    Window* window = WindowFromHandle(handle);
    if (window == nullptr || index < 0 ||
        static_cast<size_t>(index) + sizeof(LONG_PTR) > window->extra.size()) {
        return 0;
    }
    LONG_PTR value = 0;
    std::memcpy(&value, window->extra.data() + index, sizeof value);
    return value;
}

// Only controls can be placed; their rect is in the dialog's client coordinates. A move keeps the
// old size and a resize keeps the new left and top, with negative sizes clamped to 0: {10, 10, 60,
// 30} with x 5, y 7, width 100, height 20 and no flags becomes {5, 7, 105, 27}.
BOOL SetWindowPos(HWND handle, HWND, int x, int y, int width, int height, UINT flags) {
    Window* window = WindowFromHandle(handle);
    if (window == nullptr || window->IsDialog()) {
        return FALSE_;
    }
    RECT rect = window->rect;
    if ((flags & SWP_NOMOVE) == 0) {
        rect = RECT{x, y, x + window->Width(), y + window->Height()};
    }
    if ((flags & SWP_NOSIZE) == 0) {
        rect.right = rect.left + std::max(0, width);
        rect.bottom = rect.top + std::max(0, height);
    }
    window->rect = rect;
    if ((flags & SWP_SHOWWINDOW) != 0) {
        window->visible = true;
    }
    // What the control covered before is the dialog's to repaint, and the control paints
    // itself anew.
    InvalidateRect(window->parent, nullptr, TRUE_);
    return TRUE_;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
    Window* window = WindowFromHandle(handle);
    if (window == nullptr || rect == nullptr) {
        return FALSE_;
    }
    *rect = window->ClientRect();
    return TRUE_;
}

// Goes through the window's procedure, so a class procedure can handle WM_SETTEXT itself; the
// default stores the text and invalidates the window.
BOOL SetWindowTextA(HWND window, const char* text) {
    if (WindowFromHandle(window) == nullptr) {
        return FALSE_;
    }
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE_
                                                                                    : FALSE_;
}

// Answers the number of characters copied, not counting the terminator.
int GetWindowTextA(HWND window, char* text, int capacity) {
    if (WindowFromHandle(window) == nullptr || text == nullptr || capacity <= 0) {
        return 0;
    }
    return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(capacity),
                                         reinterpret_cast<LPARAM>(text)));
}

BOOL SetDlgItemTextA(HWND dialog, int id, const char* text) {
    return SetWindowTextA(GetDlgItem(dialog, id), text);
}

UINT GetDlgItemTextA(HWND dialog, int id, char* text, int capacity) {
    return static_cast<UINT>(GetWindowTextA(GetDlgItem(dialog, id), text, capacity));
}

// Any check value passes through to the button; TRUE means only that the control exists.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND button = GetDlgItem(dialog, id);
    if (button == nullptr) {
        return FALSE_;
    }
    SendMessageA(button, BM_SETCHECK, check, 0);
    return TRUE_;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    return button == nullptr ? 0 : static_cast<UINT>(SendMessageA(button, BM_GETCHECK, 0, 0));
}

// Synchronous: the result is the procedure's own, and an unknown handle or a null procedure
// answers 0, like a procedure answering 0.
LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = WindowFromHandle(handle);
    if (window == nullptr || window->proc == nullptr) {
        return 0;
    }
    return window->proc(handle, message, wParam, lParam);
}

// The handle is checked now and checked again by SendMessageA at dispatch, so a message whose
// window is gone by then is dropped.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (WindowFromHandle(window) == nullptr) {
        return FALSE_;
    }
    Queue().push_back(PostedMessage{window, message, wParam, lParam});
    return TRUE_;
}

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = WindowFromHandle(handle);
    if (window == nullptr) {
        return 0;
    }
    switch (message) {
    case WM_SETTEXT:
        // A null text pointer clears the text.
        window->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        InvalidateRect(handle, nullptr, TRUE_);
        return TRUE_;
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<char*>(lParam);
        if (out == nullptr || wParam == 0) {
            return 0;
        }
        // Copies at most capacity minus one characters and always terminates: capacity 4 with text
        // "Hello" gives "Hel" and answers 3.
        const size_t length = std::min(window->text.size(), static_cast<size_t>(wParam - 1));
        std::memcpy(out, window->text.data(), length);
        out[length] = '\0';
        return static_cast<LRESULT>(length);
    }
    // The default only validates: BeginPaint clears the mark and fills the background when an
    // erase is pending.
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        BeginPaint(handle, &paint);
        EndPaint(handle, &paint);
        return 0;
    }
    default:
        return 0;
    }
}

// The holder is switched before the old one is told, so a WM_CAPTURECHANGED handler that calls
// GetCapture sees the new window, also named in lParam. Setting the same window again sends
// nothing.
HWND SetCapture(HWND window) {
    if (WindowFromHandle(window) == nullptr) {
        return nullptr;
    }
    const HWND previous = g_capture;
    g_capture = window;
    if (previous != nullptr && previous != window) {
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    }
    return previous;
}

// Answers TRUE even when nothing held the capture.
BOOL ReleaseCapture() {
    const HWND previous = g_capture;
    g_capture = nullptr;
    if (previous != nullptr) {
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE_;
}

HWND GetCapture() {
    return WindowFromHandle(g_capture) != nullptr ? g_capture : nullptr;
}

// Only TME_LEAVE has an effect, and it only sets trackingLeave; other flags are accepted and
// ignored.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* request) {
    if (request == nullptr || request->cbSize != sizeof(TRACKMOUSEEVENT)) {
        return FALSE_;
    }
    Window* window = WindowFromHandle(request->hwndTrack);
    if (window == nullptr) {
        return FALSE_;
    }
    if ((request->dwFlags & TME_LEAVE) != 0) {
        window->trackingLeave = true;
    }
    return TRUE_;
}

// The first mark since the last paint replaces the old rectangle and later ones widen it: {0, 0,
// 10, 10} then {20, 0, 30, 5} gives {0, 0, 30, 10}. An erase request stays set until BeginPaint.
BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
    Window* window = WindowFromHandle(handle);
    if (window == nullptr) {
        return FALSE_;
    }
    const RECT area = rect != nullptr ? *rect : window->ClientRect();
    window->invalid = window->needsPaint ? Union(window->invalid, area) : area;
    window->needsPaint = true;
    window->erase = window->erase || erase != 0;
    return TRUE_;
}

// Takes a 200 by 100 dialog and a control at {150, 10, 250, 30}: the origin is (151, 29), the clip
// starts as {151, 29, 251, 49}, and the dialog's client edge 1 + 198 cuts its right side to 199.
HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
    Window* window = WindowFromHandle(handle);
    if (window == nullptr || paint == nullptr) {
        return nullptr;
    }
    Bitmap* surface = window->Top().surface.get();
    const POINT origin = window->SurfaceOrigin();
    // A control draws inside its own rectangle and its dialog's client area.
    const RECT client = window->ClientRect();
    RECT clip{origin.x + client.left, origin.y + client.top, origin.x + client.right,
              origin.y + client.bottom};
    if (window->parent != nullptr) {
        const POINT top = window->parent->SurfaceOrigin();
        const RECT dialogClient = window->parent->ClientRect();
        clip.right = std::min(clip.right, top.x + dialogClient.right);
        clip.bottom = std::min(clip.bottom, top.y + dialogClient.bottom);
    }
    HDC dc = NewTargetDC(surface, origin, clip);
    paint->hdc = dc;
    paint->fErase = window->erase ? TRUE_ : FALSE_;
    // A BeginPaint with nothing marked reports an empty area, so the fill below covers nothing.
    paint->rcPaint = window->needsPaint ? window->invalid : RECT{0, 0, 0, 0};
    if (dc != nullptr && window->erase && window->background != nullptr) {
        FillRect(dc, &paint->rcPaint, window->background);
    }
    // The mark is cleared even when no context could be made, so that paint is not retried.
    window->needsPaint = false;
    window->erase = false;
    return dc;
}

// Only the context is released; the marks were already cleared in BeginPaint.
BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint != nullptr && paint->hdc != nullptr) {
        DeleteDC(paint->hdc);
    }
    return TRUE_;
}

// {0, 0, 10, 10} contains (9, 9) but not (10, 5); a null rectangle contains nothing.
BOOL PtInRect(const RECT* rect, POINT point) {
    return rect != nullptr && point.x >= rect->left && point.x < rect->right &&
                   point.y >= rect->top && point.y < rect->bottom
               ? TRUE_
               : FALSE_;
}

// The queue is drained first, including messages posted during the dispatch. The dialogs are then
// listed under the lock, and the lock is released before painting, because painting calls
// WindowFromHandle, which takes the same non-recursive mutex.
void PumpMessages() {
    auto& queue = Queue();
    // A bound on the turns keeps a window that posts to itself forever from hanging the host.
    for (int turns = 0; !queue.empty() && turns < 100000; ++turns) {
        // The entry is copied and popped before dispatch, so a handler that posts or pumps works
        // on a queue without it.
        const PostedMessage posted = queue.front();
        queue.pop_front();
        SendMessageA(posted.window, posted.message, posted.wParam, posted.lParam);
    }
    std::vector<Window*> dialogs;
    {
        std::lock_guard<std::mutex> lock(g_liveLock);
        for (const void* live : LiveWindows()) {
            auto* window = static_cast<Window*>(const_cast<void*>(live));
            if (window->IsDialog()) {
                dialogs.push_back(window);
            }
        }
    }
    for (Window* dialog : dialogs) {
        UpdateDialog(*dialog);
    }
}

} // namespace veltrane::platform
