// The one font of our window model: fixed cells of 6 by 11 pixels, printable ASCII drawn
// from 5 x 8 glyphs (7 rows above the baseline, 1 below); any other byte shows as '?'.
#pragma once

#include <string_view>

#include "platform/GdiObjects.h"

namespace veltrane::platform {

constexpr int kCharWidth = 6;
constexpr int kLineHeight = 11;

int TextWidth(std::string_view text);

// Draws one line with its cell's top-left corner at (x, y) in the context's coordinates,
// clipped to the context. Only the glyphs' pixels are written.
void DrawTextLine(DeviceContext& dc, int x, int y, std::string_view text, COLORREF colour);

} // namespace veltrane::platform
