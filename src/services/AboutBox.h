// The modal About box: product title and version, the knob-drag check box, help and the
// link button to the maker's web page.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace veltrane {

// The About dialog's template and controls in the resource module.
constexpr int kAboutDialogId = 115;
constexpr int kKnobsCheckBoxId = 230;
constexpr int kTitleTextId = 234;
constexpr int kVersionTextId = 1002;
constexpr int kAboutHelpTopic = 300;

// The maker's web page, opened by the link button.
constexpr const char* kWebPageAddress = "https://www.quorvel.example/";

// True exactly while an About box is up.
extern bool g_aboutBoxOpen;

platform::INT_PTR AboutDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam);
void InitAboutDialog(HWND dialog);

// "Version <major>.<minor>": the whole part, and the first decimal truncated, both toward
// zero; a version that is not a finite number of int range shows as 0.0.
std::string VersionText(float version);

} // namespace veltrane
