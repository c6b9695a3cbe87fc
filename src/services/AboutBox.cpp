#include "services/AboutBox.h"

#include <cmath>
#include <cstdio>

#include "services/PluginServices.h"
#include "services/RegistryStrings.h"

namespace veltrane {

using namespace platform;

bool g_aboutBoxOpen = false;

namespace {

// The services object of the box that is up; one box at most is up at a time.
PluginServices* g_aboutServices = nullptr;

// Truncation toward zero; a float outside int's range (or NaN) has no int value, so it
// counts as 0 rather than being converted.
int Truncated(float value) {
    if (!(std::fabs(value) < 2147483520.0f)) {
        return 0;
    }
    return static_cast<int>(value);
}

} // namespace

std::string VersionText(float version) {
    const int major = Truncated(version);
    const float fraction = (version - static_cast<float>(major)) * 10.0f;
    const int minor = Truncated(fraction);
    char text[48];
    std::snprintf(text, sizeof text, "Version %d.%d", major, minor);
    return text;
}

void PluginServices::ShowAbout(HWND owner) noexcept {
    // Without the resource module there is no template of ours: a null instance would
    // make the system take dialog 115 of the host's own program and run it with our
    // procedure.
    if (g_aboutBoxOpen || resourceModule == nullptr) {
        return;
    }
    g_aboutBoxOpen = true;
    DialogBoxParamA(resourceModule, MAKEINTRESOURCEA(kAboutDialogId), owner, AboutDialogProc,
                    reinterpret_cast<LPARAM>(this));
    g_aboutBoxOpen = false;
    g_aboutServices = nullptr;
}

void InitAboutDialog(HWND dialog) {
    PluginServices& services = *g_aboutServices;
    BitButtonState::Attach(dialog, services.linkBitmap, &services.linkButton);
    CheckDlgButton(dialog, kKnobsCheckBoxId,
                   services.GetKnobsDragVertical() ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextA(dialog, kTitleTextId, services.productTitle);
    SetDlgItemTextA(dialog, kVersionTextId, VersionText(services.version).c_str());
    SetWindowTextA(dialog, services.productTitle);
}

INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        g_aboutServices = reinterpret_cast<PluginServices*>(lParam);
        if (g_aboutServices == nullptr) {
            g_aboutServices = GetPluginServices();
        }
        InitAboutDialog(dialog);
        return 0; // the focus is left where it is
    }
    if (message != WM_COMMAND || g_aboutServices == nullptr) {
        return 0;
    }
    PluginServices& services = *g_aboutServices;
    switch (LOWORD(wParam)) {
    case IDOK: {
        const bool checked = IsDlgButtonChecked(dialog, kKnobsCheckBoxId) == BST_CHECKED;
        services.knobsDragVertical = checked;
        // A failed write is not reported: the choice still holds for this process.
        WriteRegistryString(checked ? "yes" : "no", kKnobsDragVerticalValue, kPreferenceSubkey);
        EndDialog(dialog, 1);
        return 1;
    }
    case IDCANCEL:
        EndDialog(dialog, 0);
        return 1;
    case IDHELP:
        services.OpenHelp(dialog, kAboutHelpTopic);
        return 1;
    case kLinkButtonId:
        ShellExecuteA(dialog, "open", kWebPageAddress, nullptr, nullptr, SW_SHOWNORMAL);
        return 1;
    default:
        return 0;
    }
}

} // namespace veltrane
