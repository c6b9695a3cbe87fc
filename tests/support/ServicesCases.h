// What the services tests check alike on Linux (the registry kept in files) and on Windows
// (the system's): the knob-drag preference as the registry holds it (the stored values
// under the user's and the machine's hive, with the preference each must give, and storing
// one) and a second Initialize. The caller keeps the registry apart for the test.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace veltrane::test {

struct KnobPreferenceCase {
    const char* what;
    std::optional<std::string> user;    // the bytes stored under the user's hive, if any
    std::optional<std::string> machine; // and under the machine's
    bool expected;
};

const std::vector<KnobPreferenceCase>& KnobPreferenceCases();

// Stores `bytes` as the value "Knobs Drag Vertical" of Software\Quorvel\Common in `hive`;
// false when the registry refused it.
bool StoreKnobsValue(platform::HKEY hive, const std::string& bytes,
                     platform::DWORD type = platform::REG_SZ);

// Initializes a services object, stores "yes", and checks that a second Initialize with
// other arguments is refused and changes nothing, the preference included.
void CheckASecondInitializeChangesNothing();

} // namespace veltrane::test
