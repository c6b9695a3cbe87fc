// A library for saver tests: the module's own effects, each wrapped so the test can see
// how many are alive, with a name and a creatable flag the test may change.
#pragma once

#include <string>

#include "veltrane/EffectLibrary.h"

namespace veltrane::test {

class CountingLibrary : public IEffectLibrary {
public:
    CountingLibrary();
    ~CountingLibrary() override;

    HRESULT QueryInterface(const IID&, void**) noexcept override { return E_NOINTERFACE; }
    ULONG AddRef() noexcept override { return 1; }
    ULONG Release() noexcept override { return 1; }

    const char* GetName() noexcept override { return name.c_str(); }
    IVideoEffect* CreateEffect(int index) noexcept override;
    int ShowHelp(HWND, int) noexcept override { return 0; }
    IPluginServices* GetServices() noexcept override { return nullptr; }
    IFrameProcessor* CreateFrameProcessor() noexcept override { return nullptr; }
    IPresetSaver* CreatePresetSaver() noexcept override { return nullptr; }

    std::string name = "Quorvel 3D Veltrane";
    bool effectsCreatable = true;
    int created = 0;
    int alive = 0; // effects created and not yet released to 0

private:
    IEffectLibrary* module_;
};

} // namespace veltrane::test
