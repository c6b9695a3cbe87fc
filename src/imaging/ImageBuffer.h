// The module's image record: either a view of someone else's pixels (usually a host
// frame) or the owner of pixels it allocated through a MemoryAllocator.
#pragma once

#include <cstdint>
#include <utility>

struct FrameDesc;

namespace veltrane {

class MemoryAllocator;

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
    int32_t format = 0;                   // as FrameDesc::format; 0 = B, G, R, A
    MemoryAllocator* allocator = nullptr; // where owned pixels came from; null = default

    ImageBuffer() = default;
    ImageBuffer(const ImageBuffer&) = default;
    ImageBuffer& operator=(const ImageBuffer&) = default;
    // Moving an owner hands its pixels over, so returning an allocated buffer from a
    // function can never free them twice; moving a view is a copy.
    ImageBuffer(ImageBuffer&& other) noexcept : ImageBuffer(std::as_const(other)) {
        other.Disown();
    }
    ImageBuffer& operator=(ImageBuffer&& other) noexcept {
        if (this != &other) {
            Free();
            *this = std::as_const(other);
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

    // After a move: an owner gives up its pixels without releasing them.
    void Disown() {
        if (owned) {
            data = nullptr;
            owned = false;
        }
    }

    unsigned char* Row(int y) const { return data + static_cast<intptr_t>(y) * rowBytes; }
};

} // namespace veltrane
