/*
 * Checks IsReservedDeviceName on paths whose last component is or is not a reserved device name. A
 * match ignores case, a folder prefix, extensions, a trailing space and a colon suffix. A reserved
 * name used only as a folder, port digits outside 1 to 9, empty input and null all give false.
 */
#include <gtest/gtest.h>

#include "platform/DeviceNames.h"

namespace veltrane::platform {
namespace {

TEST(DeviceNames, TellsDevicesFromFilesWhateverTheCaseExtensionAndFolder) {
    const struct {
        const char* path;
        bool device;
    } cases[] = {
        {"NUL", true},      {"nul.txt", true},    {"C:\\out\\Com1.fxpvlta", true},
        {"dir/lpt9", true}, {"aux.tar.gz", true}, {"CON ", true},
        {"con .png", true}, {"prn:stream", true}, {"CONOUT$", true},
        {"null", false},    {"NUL1", false},      {"COM0", false},
        {"COM10", false},   {"nul/x.png", false}, {"xnul", false},
        {"", false},        {"folder\\", false},  {"LPT", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsReservedDeviceName(c.path), c.device) << c.path;
    }
    EXPECT_FALSE(IsReservedDeviceName(nullptr));
}

} // namespace
} // namespace veltrane::platform
