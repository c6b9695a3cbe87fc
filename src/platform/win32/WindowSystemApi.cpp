/*
 * Casts each void* back to the system type it stands for and calls the matching Windows function,
 * answering its result as a fixed-width integer or pointer. Records whose layout the platform
 * layer copies are checked against the system's sizes at compile time, so pointers to them pass
 * straight through. The paint record is the exception: StartPaint copies out only its leading
 * fields and FinishPaint rebuilds a full record from them. AlphaBlend's settings travel packed in
 * a 32-bit integer.
 */
#include "platform/win32/WindowSystemApi.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstddef>
#include <cstring>

namespace veltrane::platform::win32 {
namespace {

// The platform layer declares these records field for field; their sizes on this
// machine are the system's.
static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8);
// These are a 64-bit build's sizes; a build where any record differs stops compiling instead of
// letting a mismatched record reach the system.
static_assert(sizeof(BITMAP) == 32);
static_assert(sizeof(TRACKMOUSEEVENT) == 24);
static_assert(sizeof(WNDCLASSA) == 72);
static_assert(sizeof(BLENDFUNCTION) == 4);

// Window and Dc only restore the handle type; a null pointer stays a null handle.
HWND Window(void* window) {
    return static_cast<HWND>(window);
}

HDC Dc(void* dc) {
    return static_cast<HDC>(dc);
}

// The paint record's fields the platform layer keeps: the same first 32 bytes.
struct PaintHead {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};
// hdc (8 bytes), fErase (4) and rcPaint (16) take 28 bytes, and the handle's 8-byte alignment pads
// the struct to 32; the offset check keeps rcPaint where the system's record has it, so copying
// field by field lines up.
static_assert(sizeof(PaintHead) == 32 && offsetof(PAINTSTRUCT, rcPaint) == 12);

} // namespace

// The ATOM answer fits uint16_t; zero means the class was not registered.
uint16_t RegisterWindowClass(const void* windowClass) {
    return RegisterClassA(static_cast<const WNDCLASSA*>(windowClass));
}

int32_t UnregisterWindowClass(const char* name, void* instance) {
    return UnregisterClassA(name, static_cast<HINSTANCE>(instance));
}

void* LoadCursorFrom(void* instance, const char* name) {
    return LoadCursorA(static_cast<HINSTANCE>(instance), name);
}

int32_t IsWindowHandle(void* window) {
    return IsWindow(Window(window));
}

void* DialogItem(void* dialog, int id) {
    return GetDlgItem(Window(dialog), id);
}

intptr_t SetWindowWord(void* window, int index, intptr_t value) {
    return SetWindowLongPtrA(Window(window), index, value);
}

intptr_t WindowWord(void* window, int index) {
    return GetWindowLongPtrA(Window(window), index);
}

int32_t PlaceWindow(void* window, void* insertAfter, int x, int y, int width, int height,
                    uint32_t flags) {
    return SetWindowPos(Window(window), Window(insertAfter), x, y, width, height, flags);
}

int32_t ClientRect(void* window, void* rect) {
    return GetClientRect(Window(window), static_cast<RECT*>(rect));
}

int32_t SetText(void* window, const char* text) {
    return SetWindowTextA(Window(window), text);
}

int GetText(void* window, char* text, int capacity) {
    return GetWindowTextA(Window(window), text, capacity);
}

int32_t SetItemText(void* dialog, int id, const char* text) {
    return SetDlgItemTextA(Window(dialog), id, text);
}

uint32_t ItemText(void* dialog, int id, char* text, int capacity) {
    return GetDlgItemTextA(Window(dialog), id, text, capacity);
}

int32_t CheckButton(void* dialog, int id, uint32_t check) {
    return CheckDlgButton(Window(dialog), id, check);
}

uint32_t ButtonChecked(void* dialog, int id) {
    return IsDlgButtonChecked(Window(dialog), id);
}

intptr_t Send(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return SendMessageA(Window(window), message, wParam, lParam);
}

int32_t Post(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return PostMessageA(Window(window), message, wParam, lParam);
}

intptr_t DefaultProcedure(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefWindowProcA(Window(window), message, wParam, lParam);
}

void* Capture(void* window) {
    return SetCapture(Window(window));
}

int32_t EndCapture() {
    return ReleaseCapture();
}

void* CaptureWindow() {
    return GetCapture();
}

int32_t TrackMouse(void* request) {
    return TrackMouseEvent(static_cast<TRACKMOUSEEVENT*>(request));
}

int32_t Invalidate(void* window, const void* rect, int32_t erase) {
    return InvalidateRect(Window(window), static_cast<const RECT*>(rect), erase);
}

// BeginPaint fills a full record on the stack and only its head is copied out, so the caller's
// buffer must hold 32 bytes, padding included.
void* StartPaint(void* window, void* paint) {
    PAINTSTRUCT full{};
    HDC dc = BeginPaint(Window(window), &full);
    const PaintHead head{full.hdc, full.fErase, full.rcPaint};
    std::memcpy(paint, &head, sizeof head);
    return dc;
}

// The rest of the record (fRestore, fIncUpdate, the reserved bytes) stays zero, so only what
// StartPaint copied out reaches EndPaint.
int32_t FinishPaint(void* window, const void* paint) {
    PaintHead head;
    std::memcpy(&head, paint, sizeof head);
    PAINTSTRUCT full{};
    full.hdc = head.hdc;
    full.fErase = head.fErase;
    full.rcPaint = head.rcPaint;
    return EndPaint(Window(window), &full);
}

int32_t PointInRect(const void* rect, int32_t x, int32_t y) {
    return PtInRect(static_cast<const RECT*>(rect), POINT{x, y});
}

// A null window and a 0..0 range take every message of this thread; the loop ends when
// PeekMessageA finds none left.
void DispatchWaitingMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// DialogBoxParamA returns only after CloseDialog ends the dialog, answering the result given
// there.
intptr_t RunDialog(void* module, const char* name, void* owner, void* procedure, intptr_t param) {
    return DialogBoxParamA(static_cast<HINSTANCE>(module), name, Window(owner),
                           reinterpret_cast<DLGPROC>(procedure), param);
}

int32_t CloseDialog(void* dialog, intptr_t result) {
    return EndDialog(Window(dialog), result);
}

uint32_t SystemColour(int index) {
    return GetSysColor(index);
}

void* SystemColourBrush(int index) {
    return GetSysColorBrush(index);
}

void* SolidBrush(uint32_t colour) {
    return CreateSolidBrush(colour);
}

int32_t DeleteGdiObject(void* object) {
    return DeleteObject(static_cast<HGDIOBJ>(object));
}

void* MemoryDc(void* reference) {
    return CreateCompatibleDC(Dc(reference));
}

int32_t DeleteMemoryDc(void* dc) {
    return DeleteDC(Dc(dc));
}

void* Select(void* dc, void* object) {
    return SelectObject(Dc(dc), static_cast<HGDIOBJ>(object));
}

// Fills `out` with up to `size` bytes describing the object, such as a 32-byte BITMAP, and answers
// the bytes written.
int ObjectInfo(void* object, int size, void* out) {
    return GetObjectA(static_cast<HGDIOBJ>(object), size, out);
}

int Fill(void* dc, const void* rect, void* brush) {
    return FillRect(Dc(dc), static_cast<const RECT*>(rect), static_cast<HBRUSH>(brush));
}

// The bytes are copied in memory order, which on little-endian Windows puts the lowest byte in
// BlendOp: 0x01FF0000 gives BlendOp 0, BlendFlags 0, SourceConstantAlpha 255, AlphaFormat 1.
int32_t BlendAlpha(void* destination, int x, int y, int width, int height, void* source,
                   int sourceX, int sourceY, int sourceWidth, int sourceHeight, uint32_t blend) {
    BLENDFUNCTION function;
    std::memcpy(&function, &blend, sizeof function);
    return AlphaBlend(Dc(destination), x, y, width, height, Dc(source), sourceX, sourceY,
                      sourceWidth, sourceHeight, function);
}

void* LoadModule(const char* path) {
    return LoadLibraryA(path);
}

int32_t UnloadModule(void* module) {
    return FreeLibrary(static_cast<HMODULE>(module));
}

// A width and height of 0 load the bitmap at its own size.
void* LoadBitmapResource(void* module, const char* name) {
    return LoadImageA(static_cast<HINSTANCE>(module), name, IMAGE_BITMAP, 0, 0,
                      LR_CREATEDIBSECTION);
}

} // namespace veltrane::platform::win32
