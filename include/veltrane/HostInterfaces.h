// Interfaces the host implements and the module calls.
#pragma once

#include "veltrane/Ids.h"
#include "veltrane/ParamRecords.h"

// The host object handed to every render. The module asks it only for IHostMemory
// (QueryInterface) and for parameter values (GetParam), and ignores GetParam's answer.
class IRenderHost : public IUnknown {
public:
    virtual HRESULT GetParam(int index, ParamValue* out, ParamType type) noexcept = 0;

protected:
    ~IRenderHost() = default;
};

// Optional host memory, found on the host object by IID_IHostMemory. The module never
// reads the answers, only the out-pointers.
class IHostMemory : public IUnknown {
public:
    virtual HRESULT AllocateBytes(void** out, unsigned size) noexcept = 0;
    virtual HRESULT FreeBytes(void* block) noexcept = 0;
    virtual HRESULT AllocateImage(void** outData, int width, int height, int bytesPerPixel,
                                  int* outRowBytes) noexcept = 0;
    virtual HRESULT FreeImage(void* data) noexcept = 0;

protected:
    ~IHostMemory() = default;
};
