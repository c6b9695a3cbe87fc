// Windows: colours, brushes, device contexts and blending are GDI's own.
#include "platform/Gdi.h"

#include <cstring>

#include "platform/win32/WindowSystemApi.h"

namespace veltrane::platform {

COLORREF GetSysColor(int index) {
    return win32::SystemColour(index);
}

// The system's brush handle travels in the typed pointer and goes back to the win32 calls
// unchanged.
HBRUSH GetSysColorBrush(int index) {
    return static_cast<HBRUSH>(win32::SystemColourBrush(index));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    return static_cast<HBRUSH>(win32::SolidBrush(colour));
}

BOOL DeleteObject(HGDIOBJ object) {
    return win32::DeleteGdiObject(object);
}

HDC CreateCompatibleDC(HDC reference) {
    return static_cast<HDC>(win32::MemoryDc(reference));
}

BOOL DeleteDC(HDC dc) {
    return win32::DeleteMemoryDc(dc);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    return win32::Select(dc, object);
}

int GetObjectA(HGDIOBJ object, int size, void* out) {
    return win32::ObjectInfo(object, size, out);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    return win32::Fill(dc, rect, brush);
}

BOOL AlphaBlend(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
    // The four blend bytes are copied whole, in member order, into one 32-bit integer for the
    // win32 call; the static_assert stops the build if the record's size ever differs from 32
    // bits.
    static_assert(sizeof blend == sizeof(uint32_t));
    uint32_t bytes = 0;
    std::memcpy(&bytes, &blend, sizeof bytes);
    return win32::BlendAlpha(destination, x, y, width, height, source, sourceX, sourceY,
                             sourceWidth, sourceHeight, bytes);
}

} // namespace veltrane::platform
