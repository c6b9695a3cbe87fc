// Work memory for the faces of one drawing call: one block of 4-byte pixels from the
// frame's allocator, handed out as a view for each face that needs a copy of its picture,
// grown when a face needs more and released when the call ends.
#pragma once

#include "imaging/ImageBuffer.h"

namespace veltrane {

class MemoryAllocator;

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

private:
    MemoryAllocator* allocator_;
    ImageBuffer block_;
};

} // namespace veltrane
