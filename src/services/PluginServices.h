// The one services object of the process: where the module lies, its sibling resource
// module, the help file, the About box's title and version, and the knob-drag preference.
#pragma once

#include <cstdint>

#include "platform/Platform.h"
#include "services/BitButton.h"
#include "veltrane/PluginServices.h"

namespace veltrane {

constexpr int kPathSize = 260;
constexpr int kTitleSize = 260;
constexpr const char* kResourceModuleName = "resources.dll";
constexpr int kLinkBitmapId = 237;
constexpr const char* kPreferenceSubkey = "Common";
constexpr const char* kKnobsDragVerticalValue = "Knobs Drag Vertical";

class PluginServices : public IPluginServices {
public:
    constexpr PluginServices() = default;

    // Not counted and not queryable: E_FAIL with nothing written, 2 and 1.
    HRESULT QueryInterface(const IID& iid, void** out) noexcept override;
    ULONG AddRef() noexcept override { return 2; }
    ULONG Release() noexcept override { return 1; }

    bool Initialize(HINSTANCE module, const char* helpFileName, const char* title,
                    float productVersion) noexcept override;
    void ShowAbout(HWND owner) noexcept override;
    bool GetKnobsDragVertical() noexcept override { return knobsDragVertical; }
    int OpenHelp(HWND owner, int topic) noexcept override;

    // Gives back what Initialize took from the system, for a module that is unloaded
    // while the process goes on: the link button's class (its procedure is this module's
    // code, which a later load may place elsewhere), the strip and the resource module.
    // The About box cannot be shown afterwards. A class this object did not register is
    // left to whoever did.
    void Unload() noexcept;
    // Whether Initialize registered the link button's class (another object of the
    // process may hold the name already).
    bool OwnsButtonClass() const { return buttonClass_ != 0; }

    HINSTANCE moduleHandle = nullptr;
    char moduleDirectory[kPathSize] = {};
    platform::HBITMAP linkBitmap = nullptr;
    HINSTANCE resourceModule = nullptr;
    bool knobsDragVertical = false;
    char helpFile[kPathSize] = {};
    char productTitle[kTitleSize] = {};
    float version = 0.0f;
    BitButtonState linkButton;

private:
    // Set by the first Initialize. The module handle cannot tell this by itself: a program
    // that builds the library without loading the module passes a null one.
    bool initialized_ = false;
    platform::ATOM buttonClass_ = 0;
};

// The process's services object: in place, empty, before any code of the module runs.
extern constinit PluginServices g_pluginServices;
PluginServices* GetPluginServices();

// Cuts a module's full file name just after its directory: scanning back from the end to
// the second character, the first '/' or '\' found is kept and what follows it dropped.
// A name without one stays whole.
void CutToDirectory(char* fileName);

} // namespace veltrane
