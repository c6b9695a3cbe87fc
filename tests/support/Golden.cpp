/*
 * Compares a rendered picture with the PNG of the same name in the source tree's tests/golden
 * folder, or rewrites that file when an update was asked for. The path is built from the build's
 * VELTRANE_SOURCE_DIR, so the file is found wherever the test runs. The result is a gtest
 * assertion whose message names a missing file, a size mismatch, or how many bytes differ.
 */
#include "support/Golden.h"

#include <cstdlib>
#include <cstring>

namespace veltrane::test {
namespace {

std::string GoldenPath(const std::string& name) {
    return std::string(VELTRANE_SOURCE_DIR) + "/tests/golden/" + name + ".png";
}

bool UpdateRequested() {
    const char* update = std::getenv("VELTRANE_UPDATE_GOLDEN");
    // Only the exact value 1 turns updating on; any other value, or none, compares.
    return update != nullptr && std::strcmp(update, "1") == 0;
}

} // namespace

::testing::AssertionResult MatchesGolden(const std::string& name, const Picture& picture) {
    const std::string path = GoldenPath(name);
    if (UpdateRequested()) {
        if (!WritePng(path, picture)) {
            return ::testing::AssertionFailure() << "cannot write " << path;
        }
        // In update mode nothing is compared, so the test passes whatever was drawn.
        return ::testing::AssertionSuccess();
    }
    Picture golden;
    if (!ReadPng(path, &golden)) {
        return ::testing::AssertionFailure()
               << "no golden picture " << path << " (run scripts/update-golden.sh)";
    }
    if (golden.width != picture.width || golden.height != picture.height) {
        return ::testing::AssertionFailure()
               << name << ": size " << picture.width << "x" << picture.height << ", golden "
               << golden.width << "x" << golden.height;
    }
    int differing = 0;
    int largest = 0;
    // With the sizes equal, each byte is compared exactly: for example, three bytes off by 1 and
    // one off by 4 report 4 differing bytes, by up to 4.
    for (size_t i = 0; i < golden.bgra.size(); ++i) {
        const int d = std::abs(int(golden.bgra[i]) - int(picture.bgra[i]));
        differing += d != 0;
        largest = std::max(largest, d);
    }
    if (differing != 0) {
        return ::testing::AssertionFailure()
               << name << ": " << differing << " bytes differ from the golden picture, by up to "
               << largest;
    }
    return ::testing::AssertionSuccess();
}

} // namespace veltrane::test
