#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "HostError.h"
#include "OrderedPlacement.h"

namespace veltrane::host {
namespace {

namespace fs = std::filesystem;
using test::FileText;

// A folder of eight output names that each hold an old file; frames are written into it as
// the frame writer does, finished under a temporary name and handed over for placing.
class OrderedPlacementTest : public ::testing::Test {
protected:
    static constexpr int kNames = 8;

    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("veltrane-ordered-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        Reset();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Reset() {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (int frame = 0; frame < kNames; ++frame) {
            std::ofstream(Path(frame)) << "old " << frame;
        }
    }
    std::string Path(int frame) const {
        return (dir_ / ("f_" + std::to_string(frame) + ".png")).string();
    }
    static std::string New(int frame) { return "new " + std::to_string(frame); }

    std::unique_ptr<ReplacementFile> Finished(int frame) const {
        auto file = std::make_unique<ReplacementFile>(Path(frame), "output");
        const std::string text = New(frame);
        file->Write(text.data(), text.size());
        file->Finish();
        return file;
    }

    // Which names hold their new frame; every other name must still hold its old file.
    std::vector<int> NewNames() const {
        std::vector<int> frames;
        for (int frame = 0; frame < kNames; ++frame) {
            const std::string text = FileText(Path(frame));
            if (text == New(frame)) {
                frames.push_back(frame);
            } else {
                EXPECT_EQ(text, "old " + std::to_string(frame)) << "neither old nor new";
            }
        }
        return frames;
    }
    int TemporaryFiles() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            count += entry.path().filename().string()[0] == '.';
        }
        return count;
    }

    fs::path dir_;
};

std::vector<int> FirstFrames(int count) {
    std::vector<int> frames;
    for (int frame = 0; frame < count; ++frame) {
        frames.push_back(frame);
    }
    return frames;
}

// However the threads finish, a name holds its new frame only once every earlier one does;
// a frame ahead waits, on disk, as its temporary file.
TEST_F(OrderedPlacementTest, FramesGoInPlaceInOrderWhateverOrderTheyFinishIn) {
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3}, {3, 2, 1, 0}, {1, 0, 3, 2}, {2, 3, 0, 1}, {0, 2, 3, 1}, {5, 1, 2, 0, 4, 3},
    };
    for (const std::vector<int>& order : orders) {
        Reset();
        const std::string label = testing::PrintToString(order);
        OrderedPlacement placement(static_cast<int>(order.size()));
        std::vector<bool> finished(kNames, false);
        for (const int frame : order) {
            placement.Place(frame, Finished(frame));
            finished[static_cast<size_t>(frame)] = true;
            int run = 0;
            while (finished[static_cast<size_t>(run)]) {
                ++run;
            }
            EXPECT_EQ(NewNames(), FirstFrames(run)) << label << " after " << frame;
            EXPECT_EQ(placement.Placed(), run) << label;
            EXPECT_EQ(placement.Waiting(), TemporaryFiles()) << label << ": one file each";
        }
        EXPECT_EQ(placement.Waiting(), 0) << label;
        EXPECT_EQ(TemporaryFiles(), 0) << label;
    }
}

// A frame that will never come (its writing failed): the frames after it, waiting or still to
// arrive, are dropped with their temporary files and their names keep the old files; frames
// before it still go in place as they arrive.
TEST_F(OrderedPlacementTest, AFrameThatNeverComesKeepsEveryLaterNameAsItWas) {
    struct Case {
        std::vector<int> before; // handed over before the failure
        int abandoned;
        std::vector<int> after; // handed over after it
        int placed;
    };
    const Case cases[] = {
        {{1, 3, 4}, 2, {0, 5}, 2},
        {{2, 1}, 0, {3}, 0},
        {{0, 1, 2}, 3, {4, 5}, 3},
        {{4, 5, 6}, 3, {0, 2, 1}, 3},
    };
    for (const Case& c : cases) {
        Reset();
        const std::string label = "abandoned " + std::to_string(c.abandoned);
        {
            OrderedPlacement placement(kNames);
            for (const int frame : c.before) {
                placement.Place(frame, Finished(frame));
            }
            placement.CloseFrom(c.abandoned);
            EXPECT_FALSE(placement.Admit(c.abandoned + 1)) << label << ": nothing to draw for";
            for (const int frame : c.after) {
                placement.Place(frame, Finished(frame));
            }
            EXPECT_EQ(placement.Placed(), c.placed) << label;
            EXPECT_EQ(NewNames(), FirstFrames(c.placed)) << label;
            EXPECT_EQ(TemporaryFiles(), placement.Waiting()) << label;
        }
        EXPECT_EQ(TemporaryFiles(), 0) << label << ": no temporary file outlives the placement";
    }
}

// A rename that fails (here the name became a folder that is not empty): that frame and every
// later one stay out, the failure names the file, and the render threads are let go.
TEST_F(OrderedPlacementTest, ARenameThatFailsStopsThePlacementThere) {
    OrderedPlacement placement(kNames);
    placement.Place(2, Finished(2));
    placement.Place(3, Finished(3));
    placement.Place(1, Finished(1));
    fs::remove(Path(1));
    fs::create_directories(fs::path(Path(1)) / "inside");
    try {
        placement.Place(0, Finished(0));
        ADD_FAILURE() << "no failure reported";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot write " + Path(1)), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(placement.Placed(), 1);
    EXPECT_EQ(FileText(Path(0)), New(0));
    EXPECT_EQ(FileText(Path(2)), "old 2");
    EXPECT_EQ(FileText(Path(3)), "old 3");
    EXPECT_EQ(TemporaryFiles(), 0);
    EXPECT_FALSE(placement.Admit(1));
    placement.Place(4, Finished(4));
    EXPECT_EQ(FileText(Path(4)), "old 4") << "nothing goes in place after the failure";
    EXPECT_EQ(TemporaryFiles(), 0);
}

// A thread may draw a frame only while no more than `limit` frames could wait for an earlier
// one; the earliest frame is never held, and a closed gate lets every thread go at once.
TEST_F(OrderedPlacementTest, TheFramesWaitingAreBoundedByTheLimit) {
    using namespace std::chrono_literals;
    OrderedPlacement placement(2);
    for (const int frame : {0, 1, 2}) {
        EXPECT_TRUE(placement.Admit(frame)) << frame;
    }
    std::future<bool> third = std::async(std::launch::async, [&] { return placement.Admit(3); });
    placement.Place(1, Finished(1));
    placement.Place(2, Finished(2));
    EXPECT_EQ(placement.Waiting(), 2);
    EXPECT_EQ(third.wait_for(100ms), std::future_status::timeout)
        << "two frames wait: frame 3 is not drawn before frame 0 is in place";
    placement.Place(0, Finished(0));
    if (third.wait_for(10s) != std::future_status::ready) {
        placement.Close(); // lets the thread go, so that the test fails rather than hangs
        FAIL() << "frame 3 is still held once frames 0 to 2 are in place";
    }
    EXPECT_TRUE(third.get());
    EXPECT_EQ(placement.Placed(), 3);

    std::future<bool> far = std::async(std::launch::async, [&] { return placement.Admit(6); });
    EXPECT_EQ(far.wait_for(100ms), std::future_status::timeout);
    placement.Close();
    ASSERT_EQ(far.wait_for(10s), std::future_status::ready) << "a closed gate holds no thread";
    EXPECT_FALSE(far.get());
    EXPECT_FALSE(placement.Admit(3)) << "closed for every frame";
}

} // namespace
} // namespace veltrane::host
