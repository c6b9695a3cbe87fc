// Whether the knob-drag preference the About box's OK stored took hold. The module's box, as
// the Windows one does, goes on when the registry refuses the value (the choice holds for
// that process only), so the host reads the value back through the registry layer the module
// uses on Linux, the same folders and file format, and says where and why it failed.
#pragma once

#include <string>

namespace veltrane::host {

// Throws HostError naming the value's file and the system's reason unless the current user's
// registry holds `chosen` ("yes" or "no") as the preference now.
void CheckKnobPreferenceStored(const std::string& chosen);

} // namespace veltrane::host
