/*
 * Checks ProgressReporter by writing into string streams. Into a file it writes one line per tenth
 * of the frames. On a terminal it redraws one line and ends it once. A notice passed to Say ends
 * that line in the same write. Renders shorter than the delay print nothing. Frames counted from
 * several threads all arrive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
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
    // Ten tenths of 25 frames give ten lines, and no carriage returns because the stream is not
    // treated as a terminal.
    EXPECT_EQ(Count(out.str(), '\n'), 10);
    EXPECT_EQ(Count(out.str(), '\r'), 0);
    EXPECT_NE(out.str().find("3D Twist: 100% (25/25 frames), "), std::string::npos) << out.str();
    // 2 of 25 frames is 8%, short of the first tenth at 10%, so no line may show it.
    EXPECT_EQ(out.str().find("3D Twist: 8%"), std::string::npos) << "2/25 is not a tenth yet";
}

TEST(ProgressReporterTest, TheLineGivesFramesPerSecondSinceTheStart) {
    std::ostringstream out;
    {
        ProgressReporter progress(out, "x", 2, false, milliseconds(0));
        for (int i = 0; i < 2; ++i) {
            std::this_thread::sleep_for(milliseconds(100));
            progress.FrameDone();
        }
    }
    const std::string text = out.str();
    const size_t last = text.rfind("x: 100% (2/2 frames), ");
    ASSERT_NE(last, std::string::npos) << text;
    double rate = 0.0;
    // %% matches the literal percent sign; the rate is read as the number following the final 100%
    // line.
    ASSERT_EQ(std::sscanf(text.c_str() + last, "x: 100%% (2/2 frames), %lf frames/s", &rate), 1)
        << text;
    // Two frames in at least 0.2 s: at most 10 a second, and never zero.
    EXPECT_GT(rate, 0.0);
    EXPECT_LE(rate, 10.0);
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
    // Each of the four frames redraws the line with one carriage return, and Finish adds the
    // single newline, which is also the last character.
    EXPECT_EQ(Count(out.str(), '\r'), 4);
    EXPECT_EQ(Count(out.str(), '\n'), 1);
    EXPECT_EQ(out.str().back(), '\n');
}

// A notice goes past the stream, in one piece that ends a redrawn line first, and the line
// it ended is not ended again.
TEST(ProgressReporterTest, ANoticeEndsTheRedrawnLineInTheSameWrite) {
    std::ostringstream out;
    std::vector<std::string> said;
    const auto write = [&](std::string_view text) {
        said.emplace_back(text);
        return true;
    };
    {
        ProgressReporter progress(out, "3D Twist", 4, true, milliseconds(0));
        progress.Say("before", write);
        progress.FrameDone();
        progress.Say("stopping", write);
        progress.Finish();
    }
    // The first notice comes before any line is drawn, so it carries no leading newline; the
    // second begins with the newline that ends the redrawn frame line.
    EXPECT_EQ(said, (std::vector<std::string>{"before\n", "\nstopping\n"}));
    EXPECT_EQ(Count(out.str(), '\n'), 0) << "ended by the notice: " << out.str();

    // A notice the stream could not take leaves the redrawn line to be ended as ever.
    std::ostringstream dropped;
    {
        ProgressReporter progress(dropped, "3D Twist", 4, true, milliseconds(0));
        progress.FrameDone();
        // A writer returning false means the notice was not taken, so Finish must still end the
        // line itself.
        progress.Say("stopping", [](std::string_view) { return false; });
        progress.Finish();
    }
    EXPECT_EQ(Count(dropped.str(), '\n'), 1) << dropped.str();
}

TEST(ProgressReporterTest, ShortRendersSayNothing) {
    std::ostringstream out;
    {
        // A 60-second delay outlasts the whole render, so nothing is drawn, not even when the
        // reporter is destroyed.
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
        // 800 frames come from 8 threads of 100 each; a lost update would keep the count short of
        // 800/800 or change the number of lines from ten.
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
