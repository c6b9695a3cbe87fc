// What the thirteen transitions have in common: the effect object with its renderer,
// the name, flags, descriptor and preset answers from the class's constant tables, and
// the render entry through which every frame arrives.
#pragma once

#include <cstdint>

#include "effects/EffectTables.h"
#include "plugin/BaseEffect.h"
#include "render3d/QuadRenderer.h"

namespace veltrane {

// Flags answered by the classes whose background choice offers transparency, and by
// the four whose background is always the incoming clip.
inline constexpr int32_t kLayeredFlags = 6;
inline constexpr int32_t kOpaqueFlags = 2;

class TransitionEffect : public BaseEffect {
public:
    const char* GetName() noexcept override { return name_; }
    int32_t GetFlags() noexcept override { return flags_; }
    bool GetParamInfo(int index, ParamInfo* out) noexcept override;
    const char* GetPresetName(int preset) noexcept override;
    bool GetPresetValue(int preset, int param, ParamValue* out) noexcept override;

    // The render entry: hands a per-frame allocator to the renderer around the class's
    // frame render, and takes it back on every way out.
    bool Render(IRenderHost* host, const FrameDesc* outgoing, const FrameDesc* incoming,
                FrameDesc* destination, const RenderInfo* info) noexcept final;

    QuadRenderer renderer;

protected:
    TransitionEffect(const char* name, int32_t flags, const EffectTables& tables)
        : name_(name), flags_(flags), tables_(tables) {}

private:
    const char* name_;
    int32_t flags_;
    const EffectTables& tables_;
};

} // namespace veltrane
