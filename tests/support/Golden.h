// Golden pictures: small PNGs in tests/golden/ compared byte for byte. With the
// environment variable VELTRANE_UPDATE_GOLDEN=1 the comparison rewrites the file instead
// (scripts/update-golden.sh); a rewritten picture is looked at before it is committed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/PngFile.h"

namespace veltrane::test {

::testing::AssertionResult MatchesGolden(const std::string& name, const Picture& picture);

} // namespace veltrane::test
