// Work memory for the faces of one drawing call: one block of 4-byte pixels from the
// frame's allocator, handed out as a view for each face that needs a copy of its picture,
// grown when a face needs more and released when the call ends.
#pragma once

#include <cstdint>

#include "imaging/ImageBuffer.h"

namespace veltrane {

class MemoryAllocator;

// What the block holds after a face was darkened into it: the picture rectangle it came
// from and the light it was darkened by.
struct DarkenedPicture {
    const unsigned char* pixels = nullptr; // the rectangle's first pixel in its picture
    int32_t rowBytes = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 0;
    double light = 0.0;

    bool operator==(const DarkenedPicture&) const = default;
};

class FaceScratch {
public:
    explicit FaceScratch(MemoryAllocator* allocator) : allocator_(allocator) {}
    FaceScratch(const FaceScratch&) = delete;
    FaceScratch& operator=(const FaceScratch&) = delete;
    ~FaceScratch() = default; // the block is an owning ImageBuffer

    // Points `view` at width x height uncleared pixels of the given format. The block
    // grows to the larger of its own and the requested size; when that much cannot be had
    // it tries the requested size alone. False when even that is refused: the face is
    // dropped, and a later, smaller face may still get memory.
    bool Take(int width, int height, int format, ImageBuffer* view);

    // The faces of a mesh often share one picture, rectangle and light (a flat board of
    // tiles that each show the whole frame): the block then already holds the darkened
    // copy, and Find points `view` at it. Keep records what the last Take's view now
    // holds; any later Take forgets it.
    bool Find(const DarkenedPicture& picture, ImageBuffer* view);
    void Keep(const DarkenedPicture& picture);

private:
    MemoryAllocator* allocator_;
    ImageBuffer block_;
    DarkenedPicture kept_;
    bool holdsKept_ = false;
};

} // namespace veltrane
