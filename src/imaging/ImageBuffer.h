// The module's image record: either a view of someone else's pixels (usually a host
// frame) or the owner of pixels it allocated through a MemoryAllocator.
#pragma once

#include <cstdint>

struct FrameDesc;

namespace veltrane {

class MemoryAllocator;

// Pixel format codes, as FrameDesc carries them. Only kFormatPlain has a layout of its own;
// the operations tell the other codes apart only by what they take or refuse.
inline constexpr int32_t kFormatPlain = 0;     // ordinary pixels: B, G, R, A in effect frames
inline constexpr int32_t kFormatCopyOnly = 1;  // copied like kFormatPlain, never warped
inline constexpr int32_t kFormatFirstByte = 2; // brightness scales byte 0 alone
inline constexpr int32_t kFormatNoBorder = 3;  // refused by the border copy

// Row 0 is the row lowest in memory and rowBytes is always positive, whatever the
// host's row order. Copies of a buffer are field-by-field and made only of views.
struct ImageBuffer {
    unsigned char* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
    int32_t rowPixels = 0; // rowBytes / bytesPerPixel: the row step in pixels
    int32_t bytesPerPixel = 0;
    bool owned = false;
    int32_t format = kFormatPlain;        // as FrameDesc::format
    MemoryAllocator* allocator = nullptr; // where owned pixels came from; null = default

    ImageBuffer() = default;
    // A copy is always a view: only one buffer ever owns a block of pixels, so a copy
    // can never free them twice. Assigning over an owner releases its pixels first.
    ImageBuffer(const ImageBuffer& other) { CopyFields(other); }
    ImageBuffer& operator=(const ImageBuffer& other) {
        if (this != &other) {
            Free();
            CopyFields(other);
        }
        return *this;
    }
    // Moving an owner hands its pixels over, so an allocated buffer can be returned from
    // a function; moving a view is a copy.
    ImageBuffer(ImageBuffer&& other) noexcept {
        CopyFields(other);
        owned = other.owned;
        other.Disown();
    }
    ImageBuffer& operator=(ImageBuffer&& other) noexcept {
        if (this != &other) {
            Free();
            CopyFields(other);
            owned = other.owned;
            other.Disown();
        }
        return *this;
    }
    ~ImageBuffer() { Free(); }

    // Releases owned pixels back the way they came; a view releases nothing.
    void Free();

    // Makes this a view. A negative rowBytes describes rows running upward in memory:
    // the view starts at the row lowest in memory instead. Always answers true.
    bool Wrap(unsigned char* data, int width, int height, int rowBytes, int bytesPerPixel,
              int format);
    bool WrapFrame(const FrameDesc* frame);

    // Allocates uncleared pixels through `allocator` (null: the default path).
    bool Allocate(int width, int height, int bytesPerPixel, MemoryAllocator* allocator, int format);

    unsigned char* Row(int y) const { return data + static_cast<intptr_t>(y) * rowBytes; }

private:
    // Every field but `owned`, which the copy leaves false.
    void CopyFields(const ImageBuffer& other) {
        data = other.data;
        width = other.width;
        height = other.height;
        rowBytes = other.rowBytes;
        rowPixels = other.rowPixels;
        bytesPerPixel = other.bytesPerPixel;
        format = other.format;
        allocator = other.allocator;
    }
    // After a move: an owner gives up its pixels without releasing them.
    void Disown() {
        if (owned) {
            data = nullptr;
            owned = false;
        }
    }
};

// Whether a host frame's record is safe to draw through with pixels of `bytesPerPixel`
// bytes: no negative size, and, when it has pixels, a row step long enough for a whole
// row in either direction. Frames that fail this would make every image operation read
// or write past the host's rows.
bool FrameRowsFit(const FrameDesc& frame, int bytesPerPixel);

} // namespace veltrane
