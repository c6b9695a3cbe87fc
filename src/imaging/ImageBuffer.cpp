#include "imaging/ImageBuffer.h"

#include <cstdlib>

#include "imaging/MemoryAllocator.h"
#include "veltrane/FrameRecords.h"

namespace veltrane {
namespace {

// The row step in pixels that per-pixel loops use. A pixel size below 1 never comes from
// the module's callers; such a view gets a step of 0 rather than a division by zero.
int32_t RowPixels(int32_t rowBytes, int32_t bytesPerPixel) {
    return bytesPerPixel > 0 ? rowBytes / bytesPerPixel : 0;
}

} // namespace

void ImageBuffer::Free() {
    if (owned && data != nullptr) {
        AllocatorRef(allocator).FreeImage(data);
    }
    data = nullptr;
    owned = false;
}

bool ImageBuffer::Wrap(unsigned char* pixels, int newWidth, int newHeight, int newRowBytes,
                       int newBytesPerPixel, int newFormat) {
    Free();
    if (newRowBytes < 0) {
        // Bottom-up rows: start the view at the row lowest in memory. The offset is taken
        // in pointer-sized arithmetic so tall frames cannot overflow an int.
        const intptr_t step = -static_cast<intptr_t>(newRowBytes);
        if (pixels != nullptr && newHeight > 1) {
            pixels -= step * (newHeight - 1);
        }
        newRowBytes = static_cast<int>(step);
    }
    data = pixels;
    width = newWidth;
    height = newHeight;
    rowBytes = newRowBytes;
    bytesPerPixel = newBytesPerPixel;
    format = newFormat;
    rowPixels = RowPixels(rowBytes, bytesPerPixel);
    return true;
}

bool ImageBuffer::WrapFrame(const FrameDesc* frame) {
    return Wrap(frame->data, frame->width, frame->height, frame->rowBytes, frame->bytesPerPixel,
                frame->format);
}

bool ImageBuffer::Allocate(int newWidth, int newHeight, int newBytesPerPixel,
                           MemoryAllocator* newAllocator, int newFormat) {
    Free();
    owned = true;
    width = newWidth;
    height = newHeight;
    bytesPerPixel = newBytesPerPixel;
    allocator = newAllocator;
    void* pixels = nullptr;
    int step = 0;
    AllocatorRef(allocator).AllocateImage(&pixels, width, height, bytesPerPixel, &step);
    data = static_cast<unsigned char*>(pixels);
    rowBytes = step;
    rowPixels = RowPixels(rowBytes, bytesPerPixel);
    format = newFormat;
    return data != nullptr;
}

bool FrameRowsFit(const FrameDesc& frame, int bytesPerPixel) {
    if (frame.width < 0 || frame.height < 0) {
        return false;
    }
    if (frame.data == nullptr || frame.width == 0 || frame.height == 0) {
        return true;
    }
    const int64_t step = frame.rowBytes < 0 ? -int64_t{frame.rowBytes} : int64_t{frame.rowBytes};
    // INT32_MIN has no positive counterpart in the view's 32-bit step.
    return step <= INT32_MAX && step >= int64_t{frame.width} * bytesPerPixel;
}

} // namespace veltrane
