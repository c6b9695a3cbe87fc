#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>
#include <vector>

#include "ProgressReporter.h"

namespace veltrane::host {
namespace {

using std::chrono::milliseconds;

int Count(const std::string& text, char c) {
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

TEST(ProgressReporterTest, IntoAFileOneLinePerTenth) {
    std::ostringstream out;
    {
        ProgressReporter progress(out, "3D Twist", 25, false, milliseconds(0));
        for (int i = 0; i < 25; ++i) {
            progress.FrameDone();
        }
    }
    EXPECT_EQ(Count(out.str(), '\n'), 10);
    EXPECT_EQ(Count(out.str(), '\r'), 0);
    EXPECT_NE(out.str().find("3D Twist: 100% (25/25 frames)\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("3D Twist: 8%"), std::string::npos) << "2/25 is not a tenth yet";
}

TEST(ProgressReporterTest, OnATerminalOneRedrawnLineEndedOnce) {
    std::ostringstream out;
    {
        ProgressReporter progress(out, "3D Twist", 4, true, milliseconds(0));
        for (int i = 0; i < 4; ++i) {
            progress.FrameDone();
        }
        progress.Finish();
    }
    EXPECT_EQ(Count(out.str(), '\r'), 4);
    EXPECT_EQ(Count(out.str(), '\n'), 1);
    EXPECT_EQ(out.str().back(), '\n');
}

TEST(ProgressReporterTest, ShortRendersSayNothing) {
    std::ostringstream out;
    {
        ProgressReporter progress(out, "3D Twist", 100, true, milliseconds(60000));
        for (int i = 0; i < 100; ++i) {
            progress.FrameDone();
        }
    }
    EXPECT_EQ(out.str(), "");
}

TEST(ProgressReporterTest, CountsFramesFromManyThreads) {
    std::ostringstream out;
    {
        ProgressReporter progress(out, "x", 800, false, milliseconds(0));
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&progress] {
                for (int i = 0; i < 100; ++i) {
                    progress.FrameDone();
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    EXPECT_EQ(Count(out.str(), '\n'), 10);
    EXPECT_NE(out.str().find("(800/800 frames)"), std::string::npos);
}

} // namespace
} // namespace veltrane::host
