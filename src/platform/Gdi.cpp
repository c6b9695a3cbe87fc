/*
 * Implements drawing handles over a registry of owned objects keyed by address, so each call that
 * takes a handle looks it up and refuses stale or foreign ones. Bitmaps and brushes are registered
 * when made and freed by DeleteObject unless they are stock. Device contexts are plain heap
 * objects outside the registry that point at a target bitmap with an origin and a clip. Each fill
 * or blend translates by the origin and clips before touching pixels.
 */
#include "platform/Gdi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "platform/GdiObjects.h"

namespace veltrane::platform {

namespace {

// Every live drawing object by the address its handle carries, so that a handle is
// checked before it is used and a stale or foreign one is refused.
std::mutex g_objectsLock;
// A function-local map, built on first use; every access holds g_objectsLock.
std::map<const void*, std::unique_ptr<GdiObject>>& Objects() {
    static std::map<const void*, std::unique_ptr<GdiObject>> objects;
    return objects;
}

// The registry takes ownership, and the object's own address becomes its handle.
template <class T> T* Register(std::unique_ptr<T> object) {
    T* raw = object.get();
    std::lock_guard<std::mutex> lock(g_objectsLock);
    Objects().emplace(static_cast<const void*>(raw), std::move(object));
    return raw;
}

template <class T> T* Find(const void* handle) {
    std::lock_guard<std::mutex> lock(g_objectsLock);
    const auto found = Objects().find(handle);
    // The dynamic_cast makes a handle of the wrong kind, such as a brush asked for as a bitmap,
    // answer null.
    return found == Objects().end() ? nullptr : dynamic_cast<T*>(found->second.get());
}

// The 1x1 bitmap a new memory context starts with.
Bitmap* StockBitmap() {
    // Made and registered once, and marked stock so that DeleteObject never frees it while
    // contexts still point at it.
    static Bitmap* const stock = [] {
        auto bitmap = std::make_unique<Bitmap>(1, 1);
        bitmap->stock = true;
        return Register(std::move(bitmap));
    }();
    return stock;
}

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Disjoint rectangles collapse to zero size instead of negative: {0,0,10,10} with {20,0,30,10}
    // gives left 20 and right 20.
    if (r.right < r.left) {
        r.right = r.left;
    }
    if (r.bottom < r.top) {
        r.bottom = r.top;
    }
    return r;
}

// x * y / 255, rounded to nearest, for 8-bit x and y.
inline uint32_t Scale255(uint32_t x, uint32_t y) {
    // Adding the high byte before the final shift rounds like a division by 255: 128 * 255 gives
    // 128, and 255 * 255 gives 255.
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

} // namespace

HBITMAP NewBitmap(int width, int height) {
    // The 16384 bound caps one bitmap at 1 GiB of pixels; a failed allocation answers null.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return nullptr;
    }
    try {
        return Register(std::make_unique<Bitmap>(width, height));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Bitmap* BitmapFromHandle(HGDIOBJ object) {
    return Find<Bitmap>(object);
}

HDC NewTargetDC(Bitmap* target, POINT origin, RECT clip) {
    if (target == nullptr) {
        return nullptr;
    }
    auto* dc = new (std::nothrow) DeviceContext;
    if (dc != nullptr) {
        dc->target = target;
        dc->origin = origin;
        // The clip is cut to the bitmap so that no drawing call indexes outside its pixels.
        dc->clip = Intersect(clip, RECT{0, 0, target->width, target->height});
    }
    return dc;
}

void FillSolid(DeviceContext& dc, const RECT& rect, COLORREF colour) {
    if (dc.target == nullptr) {
        return;
    }
    const RECT area = Intersect(RECT{rect.left + dc.origin.x, rect.top + dc.origin.y,
                                     rect.right + dc.origin.x, rect.bottom + dc.origin.y},
                                dc.clip);
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            uint8_t* p = dc.target->Pixel(x, y);
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
            p[3] = 255;
        }
    }
}

COLORREF GetSysColor(int index) {
    switch (index) {
    case COLOR_BTNFACE:
        return RGB(236, 236, 236);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    case COLOR_ACTIVECAPTION:
        return RGB(46, 84, 140);
    case COLOR_CAPTIONTEXT:
        return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT:
        return RGB(0, 102, 204);
    default:
        return RGB(0, 0, 0); // window and button text, and anything we do not model
    }
}

HBRUSH GetSysColorBrush(int index) {
    static std::mutex lock;
    // Keeps one brush per index, made on first request and kept for the process; this lock guards
    // only the cache, while Register takes the registry's own lock.
    static std::map<int, Brush*> brushes;
    std::lock_guard<std::mutex> guard(lock);
    Brush*& brush = brushes[index];
    if (brush == nullptr) {
        auto made = std::make_unique<Brush>(GetSysColor(index));
        made->stock = true;
        brush = Register(std::move(made));
    }
    return brush;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    try {
        return Register(std::make_unique<Brush>(colour));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ object) {
    std::lock_guard<std::mutex> lock(g_objectsLock);
    const auto found = Objects().find(object);
    if (found == Objects().end()) {
        return FALSE_;
    }
    if (!found->second->stock) {
        Objects().erase(found);
    }
    return TRUE_;
}

HDC CreateCompatibleDC(HDC) {
    auto* dc = new (std::nothrow) DeviceContext;
    if (dc != nullptr) {
        dc->memory = true;
        dc->target = StockBitmap();
        // The clip matches the 1x1 stock bitmap until a bitmap is selected.
        dc->clip = RECT{0, 0, 1, 1};
    }
    return dc;
}

BOOL DeleteDC(HDC dc) {
    if (dc == nullptr) {
        return FALSE_;
    }
    delete dc;
    return TRUE_;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    Bitmap* bitmap = Find<Bitmap>(object);
    // Only memory contexts take a bitmap; the origin is left as it was, and the clip widens to the
    // whole new bitmap.
    if (dc == nullptr || !dc->memory || bitmap == nullptr) {
        return nullptr;
    }
    Bitmap* previous = dc->target;
    dc->target = bitmap;
    dc->clip = RECT{0, 0, bitmap->width, bitmap->height};
    return previous;
}

int GetObjectA(HGDIOBJ object, int size, void* out) {
    Bitmap* bitmap = Find<Bitmap>(object);
    if (bitmap == nullptr || out == nullptr || size < static_cast<int>(sizeof(BITMAP))) {
        return 0;
    }
    BITMAP record{};
    record.bmWidth = bitmap->width;
    record.bmHeight = bitmap->height;
    // Rows have no padding, so a 10-pixel row is 40 bytes.
    record.bmWidthBytes = bitmap->width * 4;
    record.bmPlanes = 1;
    record.bmBitsPixel = 32;
    std::memcpy(out, &record, sizeof record);
    return static_cast<int>(sizeof record);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (dc == nullptr || rect == nullptr || Find<Brush>(brush) == nullptr) {
        return 0;
    }
    FillSolid(*dc, *rect, brush->colour);
    return 1;
}

BOOL AlphaBlend(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
    if (destination == nullptr || source == nullptr || destination->target == nullptr ||
        source->target == nullptr || blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 ||
        width != sourceWidth || height != sourceHeight) {
        return FALSE_;
    }
    const Bitmap& from = *source->target;
    // The source block must lie wholly inside its bitmap, while the destination is only clipped.
    if (sourceX < 0 || sourceY < 0 || sourceX + width > from.width ||
        sourceY + height > from.height) {
        return FALSE_;
    }
    Bitmap& to = *destination->target;
    const RECT area =
        Intersect(RECT{x + destination->origin.x, y + destination->origin.y,
                       x + destination->origin.x + width, y + destination->origin.y + height},
                  destination->clip);
    const uint32_t constant = blend.SourceConstantAlpha;
    const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    for (LONG ty = area.top; ty < area.bottom; ++ty) {
        // Maps a destination pixel back to the source: with origin.x 5, x 10 and the clip starting
        // at 20, the first column read is sourceX + 5.
        const int sy = sourceY + (ty - destination->origin.y - y);
        for (LONG tx = area.left; tx < area.right; ++tx) {
            const int sx = sourceX + (tx - destination->origin.x - x);
            const uint8_t* s = from.pixels.data() + (static_cast<size_t>(sy) * from.width + sx) * 4;
            uint8_t* d = to.Pixel(tx, ty);
            // Without per-pixel alpha the source counts as opaque.
            const uint32_t alpha = Scale255(perPixel ? s[3] : 255, constant);
            for (int c = 0; c < 3; ++c) {
                // Colours are taken as premultiplied: a source of 100 over a destination of 200 at
                // alpha 128 gives 100 + 100 = 200, clamped to 255.
                d[c] = static_cast<uint8_t>(std::min<uint32_t>(
                    255, Scale255(s[c], constant) + Scale255(d[c], 255 - alpha)));
            }
            d[3] =
                static_cast<uint8_t>(std::min<uint32_t>(255, alpha + Scale255(d[3], 255 - alpha)));
        }
    }
    return TRUE_;
}

} // namespace veltrane::platform
