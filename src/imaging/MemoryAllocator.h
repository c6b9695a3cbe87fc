// Scratch memory for one frame: from the host's IHostMemory when it offers one,
// otherwise our own aligned image allocator (images) or the heap (byte blocks).
#pragma once

class IUnknown;
class IHostMemory;

namespace veltrane {

class MemoryAllocator {
public:
    // Asks `host` (may be null) for IHostMemory; a refusal simply means the default path.
    explicit MemoryAllocator(IUnknown* host = nullptr);
    virtual ~MemoryAllocator();
    MemoryAllocator(const MemoryAllocator&) = delete;
    MemoryAllocator& operator=(const MemoryAllocator&) = delete;

    bool AllocateImage(void** outData, int width, int height, int bytesPerPixel, int* outRowBytes);
    bool AllocateBytes(void** out, unsigned size);

    IHostMemory* hostMemory = nullptr; // counted reference, released by the destructor
};

// Routes one allocation or release through an allocator, or through the default path
// when it names none. The path is chosen again at release time from the allocator's
// hostMemory, so a block must go back through the allocator it came from.
class AllocatorRef {
public:
    explicit AllocatorRef(MemoryAllocator* allocator) : allocator_(allocator) {}

    bool AllocateImage(void** outData, int width, int height, int bytesPerPixel, int* outRowBytes);
    void FreeImage(void* data);
    bool AllocateBytes(void** out, unsigned size);
    void FreeBytes(void* block);

private:
    MemoryAllocator* allocator_;
};

} // namespace veltrane
