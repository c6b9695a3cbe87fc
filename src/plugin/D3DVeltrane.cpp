/*
 * Names the library and creates its effects by index through the effect registry.
 */
#include "plugin/D3DVeltrane.h"

#include "effects/EffectRegistry.h"
#include "plugin/DllMain.h"
#include "services/PluginServices.h"

namespace veltrane {

D3DVeltrane::D3DVeltrane() {
    // Reads the module handle that DllMain stores at process attach.
    GetPluginServices()->Initialize(g_moduleHandle, "D3DVeltranePremiere.chm",
                                    "Quorvel 3D Veltrane for Premiere", 1.0f);
}

const char* D3DVeltrane::GetName() noexcept {
    return "Quorvel 3D Veltrane";
}

IVideoEffect* D3DVeltrane::CreateEffect(int index) noexcept {
    return CreateRegisteredEffect(index);
}

} // namespace veltrane
