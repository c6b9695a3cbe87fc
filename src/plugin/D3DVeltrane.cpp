#include "plugin/D3DVeltrane.h"

#include "effects/EffectRegistry.h"

namespace veltrane {

const char* D3DVeltrane::GetName() noexcept {
    return "Quorvel 3D Veltrane";
}

IVideoEffect* D3DVeltrane::CreateEffect(int index) noexcept {
    return CreateRegisteredEffect(index);
}

} // namespace veltrane
