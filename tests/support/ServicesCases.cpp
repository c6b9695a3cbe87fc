/*
 * Shared cases for the services tests. They give a table of values stored under the user and
 * machine hives, with the knob-drag preference each must produce, and a helper that stores such a
 * value. They also give a check that a second Initialize is refused.
 */
#include "support/ServicesCases.h"

#include <gtest/gtest.h>

#include "services/PluginServices.h"

namespace veltrane::test {

using namespace platform;

const std::vector<KnobPreferenceCase>& KnobPreferenceCases() {
    static const std::string tooLong(2000, 'y'); // more than the 1,024-byte read takes
    // std::string("yes", 4) stores the terminating NUL with the text, while std::string("y")
    // stores the letter alone. The table therefore covers values with and without the NUL, an
    // empty value, and a missing one.
    static const std::vector<KnobPreferenceCase> cases = {
        {"yes", std::string("yes", 4), std::nullopt, true},
        {"no", std::string("no", 3), std::nullopt, false},
        {"capital Yes", std::string("Yes", 4), std::nullopt, false},
        {"y without NUL", std::string("y"), std::nullopt, true},
        {"missing everywhere", std::nullopt, std::nullopt, false},
        {"machine when user missing", std::nullopt, std::string("yes", 4), true},
        {"user wins over machine", std::string("no", 3), std::string("yes", 4), false},
        {"empty user value wins", std::string(), std::string("yes", 4), false},
        {"user too long for the read", tooLong, std::string("no", 3), false},
        {"user too long, machine yes", tooLong, std::string("yes", 4), true},
    };
    return cases;
}

bool StoreKnobsValue(HKEY hive, const std::string& bytes, DWORD type) {
    HKEY key = nullptr;
    // The key is created when missing, and it is closed whether or not the value was stored.
    if (RegCreateKeyExA(hive, "Software\\Quorvel\\Common", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const bool stored = RegSetValueExA(key, "Knobs Drag Vertical", 0, type,
                                       reinterpret_cast<const BYTE*>(bytes.data()),
                                       static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
    RegCloseKey(key);
    return stored;
}

void CheckASecondInitializeChangesNothing() {
    PluginServices services;
    // ASSERT_TRUE returns from this function on failure, so the later steps never run on a
    // services object that did not start.
    ASSERT_TRUE(services.Initialize(nullptr, "first.chm", "First", 2.5f));
    // The value is stored between the two calls, so a second Initialize that read the registry
    // again would turn the preference on.
    ASSERT_TRUE(StoreKnobsValue(HKEY_CURRENT_USER, std::string("yes", 4)));
    EXPECT_FALSE(services.Initialize(nullptr, "second.chm", "Second", 3.0f));
    EXPECT_STREQ(services.helpFile, "first.chm");
    EXPECT_STREQ(services.productTitle, "First");
    EXPECT_EQ(services.version, 2.5f);
    EXPECT_FALSE(services.GetKnobsDragVertical()); // not read again
}

} // namespace veltrane::test
