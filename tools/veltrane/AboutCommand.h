// veltrane about: shows the module's About box to the host, which answers it as a person
// would. It prints the product title, the version and the knob-drag preference, can change
// the preference (the box's check box and OK), can draw the box to a PNG file, and can
// press its Help button and its link.
#pragma once

#include <ostream>
#include <string>

#include "veltrane/EffectLibrary.h"

namespace veltrane::host {

struct AboutOptions {
    std::string knobs;        // "yes" or "no": set the preference; empty: leave it (Cancel)
    std::string png;          // draw the box here; empty: no picture
    bool openHelp = false;    // press Help
    bool openWebPage = false; // click the link
};

// Throws HostError for a bad option, when the module shows no About box, or when the
// picture cannot be written.
void ShowAboutBox(IEffectLibrary& library, const AboutOptions& options, std::ostream& out);

} // namespace veltrane::host
