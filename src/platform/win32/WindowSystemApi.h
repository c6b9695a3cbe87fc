// The bridge to the real window system, GDI and resource loading for the Windows build
// (see WindowsApi.h for why a bridge). Records whose layout is the system's own (RECT,
// POINT, BITMAP, TRACKMOUSEEVENT, WNDCLASSA: the platform layer declares them field for
// field, which WindowSystemApi.cpp checks) travel as pointers to them; handles and
// procedures as void*. Every function answers what the system call answered.
#pragma once

#include <cstdint>

namespace veltrane::platform::win32 {

// --- windows -----------------------------------------------------------------------------
uint16_t RegisterWindowClass(const void* windowClass);
int32_t UnregisterWindowClass(const char* name, void* instance);
void* LoadCursorFrom(void* instance, const char* name);
int32_t IsWindowHandle(void* window);
void* DialogItem(void* dialog, int id);
intptr_t SetWindowWord(void* window, int index, intptr_t value);
intptr_t WindowWord(void* window, int index);
int32_t PlaceWindow(void* window, void* insertAfter, int x, int y, int width, int height,
                    uint32_t flags);
int32_t ClientRect(void* window, void* rect);
int32_t SetText(void* window, const char* text);
int GetText(void* window, char* text, int capacity);
int32_t SetItemText(void* dialog, int id, const char* text);
uint32_t ItemText(void* dialog, int id, char* text, int capacity);
int32_t CheckButton(void* dialog, int id, uint32_t check);
uint32_t ButtonChecked(void* dialog, int id);
intptr_t Send(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
int32_t Post(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t DefaultProcedure(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void* Capture(void* window);
int32_t EndCapture();
void* CaptureWindow();
int32_t TrackMouse(void* request);
int32_t Invalidate(void* window, const void* rect, int32_t erase);
// BeginPaint and EndPaint with the paint record's first fields only (the device context,
// the erase flag and the rectangle, 32 bytes), which is all the platform layer keeps.
void* StartPaint(void* window, void* paint);
int32_t FinishPaint(void* window, const void* paint);
int32_t PointInRect(const void* rect, int32_t x, int32_t y);
// Dispatches the messages waiting for this thread.
void DispatchWaitingMessages();

// --- dialogs -----------------------------------------------------------------------------
intptr_t RunDialog(void* module, const char* name, void* owner, void* procedure, intptr_t param);
int32_t CloseDialog(void* dialog, intptr_t result);

// --- GDI ---------------------------------------------------------------------------------
uint32_t SystemColour(int index);
void* SystemColourBrush(int index);
void* SolidBrush(uint32_t colour);
int32_t DeleteGdiObject(void* object);
void* MemoryDc(void* reference);
int32_t DeleteMemoryDc(void* dc);
void* Select(void* dc, void* object);
int ObjectInfo(void* object, int size, void* out);
int Fill(void* dc, const void* rect, void* brush);
// AlphaBlend; `blend` is the BLENDFUNCTION's four bytes in order.
int32_t BlendAlpha(void* destination, int x, int y, int width, int height, void* source,
                   int sourceX, int sourceY, int sourceWidth, int sourceHeight, uint32_t blend);

// --- resources ---------------------------------------------------------------------------
void* LoadModule(const char* path);
int32_t UnloadModule(void* module);
// The bitmap resource as a 32-bit section that keeps its alpha bytes (LoadImageA with
// LR_CREATEDIBSECTION): LoadBitmapA would turn it into the display's format, which may
// drop alpha that AlphaBlend needs.
void* LoadBitmapResource(void* module, const char* name);

} // namespace veltrane::platform::win32
