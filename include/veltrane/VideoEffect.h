// The interface of one transition, as a host sees it.
#pragma once

#include "veltrane/FrameRecords.h"
#include "veltrane/HostInterfaces.h"
#include "veltrane/ParamRecords.h"

class IVideoEffect : public IUnknown {
public:
    virtual const char* GetName() noexcept = 0;
    virtual int32_t GetFlags() noexcept = 0;
    virtual bool GetParamInfo(int index, ParamInfo* out) noexcept = 0;
    virtual bool Render(IRenderHost* host, const FrameDesc* outgoing, const FrameDesc* incoming,
                        FrameDesc* destination, const RenderInfo* info) noexcept = 0;
    virtual const char* GetPresetName(int preset) noexcept = 0;
    virtual bool GetPresetValue(int preset, int param, ParamValue* out) noexcept = 0;
    // Deleting destructor: the last slot a host may rely on.
    virtual ~IVideoEffect() = default;
};
