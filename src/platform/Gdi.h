// The drawing calls the module makes: system colours, solid brushes, memory device
// contexts, bitmaps and per-pixel alpha blending. Pixels are 8-bit blue, green, red,
// alpha; a device context draws into a bitmap, clipped to a rectangle of it.
#pragma once

#include "platform/WinTypes.h"

namespace veltrane::platform {

// Our system colours: a light neutral face, dark text, a blue caption.
COLORREF GetSysColor(int index);
// A stock brush of the system colour; DeleteObject leaves it alone.
HBRUSH GetSysColorBrush(int index);
HBRUSH CreateSolidBrush(COLORREF colour);
// False for a handle that is not a live drawing object of ours.
BOOL DeleteObject(HGDIOBJ object);

// A memory context: it draws into the bitmap selected into it, at first a stock 1x1 one.
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC dc);
// Selects a bitmap into a memory context; answers the one it replaces, null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// For a bitmap: fills a BITMAP record and answers its size; 0 otherwise.
int GetObjectA(HGDIOBJ object, int size, void* out);

// Fills the rectangle (right and bottom excluded) with the brush's colour, opaque.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// Blends a w x h block of the source context's bitmap onto the destination, source over.
// With AC_SRC_ALPHA the source holds colours premultiplied by their alpha, as the
// function expects of it: out = src * k + dst * (1 - srcAlpha * k), k the constant alpha
// over 255. Only blocks of equal size are blended (no stretching); a source block outside
// its bitmap answers FALSE and draws nothing.
BOOL AlphaBlend(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, BLENDFUNCTION blend);

} // namespace veltrane::platform
