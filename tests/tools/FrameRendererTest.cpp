/*
 * Tests FrameRenderer::Run against the fake library. Each test builds a RenderRequest over 16x9
 * test cards, runs it with a sink that receives every finished picture, and checks what the sink
 * saw, what the fake recorded and what was thrown. After every test, TearDown checks that all
 * effects, host memory blocks and references are gone, and that no effect rendered two frames at
 * once. Early stops are driven through failing renders, throwing sinks, cancel flags, holding
 * gates and injected allocation failures.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "FailingAllocation.h"
#include "FakeLibrary.h"
#include "FrameRenderer.h"
#include "HostError.h"
#include "TestCards.h"

namespace veltrane::host {
namespace {

using test::FakeLibrary;

class FrameRendererTest : public ::testing::Test {
protected:
    // Parameter 0 is 0.5, so every drawn picture's byte 1 is 128. The request points at fixture
    // members, so it must not outlive the fixture.
    RenderRequest Request(int frames, int jobs) {
        RenderRequest request;
        request.library = &library_;
        request.effectIndex = 0;
        request.effectName = "Fake Wipe";
        ParamValue depth{};
        depth.number = 0.5f;
        request.params = {depth};
        request.outgoing = &outgoing_;
        request.incoming = &incoming_;
        request.progress = TransitionProgress(frames);
        request.jobs = jobs;
        return request;
    }

    void TearDown() override {
        EXPECT_EQ(library_.live, 0) << "every effect object is released";
        EXPECT_EQ(memory_.LiveBlocks(), 0);
        EXPECT_EQ(memory_.References(), 0);
        EXPECT_EQ(library_.overlaps, 0) << "no effect object rendered two frames at once";
    }

    FakeLibrary library_;
    HostMemory memory_;
    // Members are built in declaration order, so memory_ exists before the renderer that takes it.
    FrameRenderer renderer_{memory_};
    BgraImage outgoing_ = MakeOutgoingCard(16, 9);
    BgraImage incoming_ = MakeIncomingCard(16, 9);
};

TEST(TransitionProgressTest, RunsFromZeroToOne) {
    // A single frame sits at 0.5. Two or more frames step by 1/(n-1) from 0 to 1, so frame 10 of
    // 30 is 10/29.
    EXPECT_EQ(TransitionProgress(1), std::vector<double>{0.5});
    EXPECT_EQ(TransitionProgress(2), (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(TransitionProgress(5), (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
    const std::vector<double> many = TransitionProgress(30);
    EXPECT_EQ(many.front(), 0.0);
    EXPECT_EQ(many.back(), 1.0);
    EXPECT_DOUBLE_EQ(many[10], 10.0 / 29.0);
}

TEST_F(FrameRendererTest, EveryFrameOnceWithOneEffectPerThread) {
    const int frames = 37;
    std::mutex mutex;
    std::set<int> seen;
    const RenderRequest request = Request(frames, 4);
    // The sink may run on several threads at once, so `seen` is guarded. A frame delivered twice
    // fails the insert.
    renderer_.Run(request, [&](int frame, const BgraImage& picture) {
        const double progress = request.progress[static_cast<size_t>(frame)];
        // The picture is the one the effect drew for this frame's progress and parameters.
        const uint8_t* p = picture.Pixel(3, 4);
        EXPECT_EQ(p[0], std::lround(progress * 255.0));
        EXPECT_EQ(p[1], 128);
        EXPECT_EQ(p[2], outgoing_.Pixel(3, 4)[2]);
        std::lock_guard lock(mutex);
        EXPECT_TRUE(seen.insert(frame).second) << frame;
    });
    EXPECT_EQ(seen.size(), static_cast<size_t>(frames));
    // Four jobs mean four threads, each with its own effect object.
    EXPECT_EQ(library_.created, 4);
    EXPECT_EQ(library_.renderedProgress.size(), static_cast<size_t>(frames));
    EXPECT_EQ(library_.hostMemoryRefused, 0) << "the effects allocate through the host";
}

TEST_F(FrameRendererTest, NoMoreThreadsThanFrames) {
    std::atomic<int> calls{0};
    // Eight jobs for two frames start only two threads, hence two effects.
    renderer_.Run(Request(2, 8), [&](int, const BgraImage&) { ++calls; });
    EXPECT_EQ(library_.created, 2);
    EXPECT_EQ(calls, 2);
}

TEST_F(FrameRendererTest, EveryFrameStartsFromTransparentBlack) {
    // The effect leaves odd frames undrawn; they must not show the previous frame.
    library_.drawOddFrames = false;
    renderer_.Run(Request(5, 1), [&](int frame, const BgraImage& picture) {
        // Frame f has progress f * 0.25. Frames 3 and 4 give 191 and 255, both odd, so the effect
        // skips them and every byte must still be 0.
        const uint8_t first = static_cast<uint8_t>(std::lround(frame * 0.25 * 255.0));
        if (first % 2 != 0) {
            for (uint8_t byte : picture.pixels) {
                ASSERT_EQ(byte, 0) << frame;
            }
        }
    });
}

TEST_F(FrameRendererTest, AFailedFrameIsReportedAfterEveryThreadEnded) {
    // With 9 frames the progress steps by 1/8, so 0.5 is frame 4.
    library_.failAtProgress = 0.5;
    try {
        renderer_.Run(Request(9, 3), [](int, const BgraImage&) {});
        ADD_FAILURE() << "no failure reported";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find("failed to render frame 4 (progress 0.5)"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(FrameRendererTest, ASinkFailureStopsTheRender) {
    int calls = 0;
    EXPECT_THROW(renderer_.Run(Request(10, 1),
                               [&](int frame, const BgraImage&) {
                                   ++calls;
                                   if (frame == 3) {
                                       throw HostError("disk full");
                                   }
                               }),
                 HostError);
    // With one thread the frames arrive in order, so frames 0 to 3 reach the sink and none after
    // the throw.
    EXPECT_EQ(calls, 4);
}

// Frames failing out of order (a disk filling up under several threads): the failure
// reported is the earliest frame's, the first frame that will be missing, even when a later
// frame failed first.
TEST_F(FrameRendererTest, TheEarliestFramesFailureIsReported) {
    std::atomic<bool> fourEntered{false};
    std::atomic<bool> sixFailed{false};
    // Each wait gives up after about 5 seconds, so the test still ends if the two frames never run
    // on threads of their own.
    const auto waitFor = [](const std::atomic<bool>& flag) {
        for (int wait = 0; wait < 5000 && !flag; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    try {
        // Frame 6 waits until frame 4 is inside the sink, then fails first. Frame 4 waits for that
        // and 50 ms more before failing, so the earlier frame's failure arrives last.
        renderer_.Run(Request(8, 8), [&](int frame, const BgraImage&) {
            if (frame == 4) {
                fourEntered = true;
                waitFor(sixFailed);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                throw HostError("disk full at frame 4");
            }
            if (frame == 6) {
                waitFor(fourEntered);
                sixFailed = true;
                throw HostError("disk full at frame 6");
            }
        });
        ADD_FAILURE() << "no failure reported";
    } catch (const HostError& error) {
        EXPECT_STREQ(error.what(), "disk full at frame 4");
    }
}

// A gate that holds the frames from `first` to `last` until it is closed, wholly or from a
// frame on; a held frame before that frame is then let through.
class HoldingGate final : public FrameGate {
public:
    // `last` defaults to INT_MAX, which holds every frame from `first` on.
    explicit HoldingGate(int first, int last = INT_MAX) : first_(first), last_(last) {}
    bool Admit(int frame) override {
        std::unique_lock lock(mutex_);
        // A frame inside first..last waits until Close or any CloseFrom. Frames outside the range
        // pass at once.
        opened_.wait(lock, [&] {
            return closed_ || closedFrom_ != INT_MAX || frame < first_ || frame > last_;
        });
        // After Close nothing is admitted. After CloseFrom(f) only frames below f are, so a held
        // frame earlier than a failure goes on to be drawn.
        return !closed_ && frame < closedFrom_;
    }
    void Close() noexcept override {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        opened_.notify_all();
    }
    void CloseFrom(int frame) noexcept override {
        {
            std::lock_guard lock(mutex_);
            // min keeps the earliest frame when CloseFrom is called more than once.
            closedFrom_ = std::min(closedFrom_, frame);
        }
        opened_.notify_all();
    }

private:
    const int first_;
    const int last_;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool closed_ = false;
    int closedFrom_ = INT_MAX;
};

// Threads held at a gate are let go when the render stops early, whichever way it stops, and
// draw nothing more; the failure reported is the one that stopped it.
TEST_F(FrameRendererTest, AFailureOrCancelLetsGoOfThreadsHeldAtTheGate) {
    struct Case {
        const char* what;
        double failAt; // the effect fails at this progress
        int sinkFailsAt;
        int cancelsAt;
        const char* message;
    };
    // With 8 frames the progress steps by 1/7, so 1/7 is frame 1. Each case stops the render at
    // frame 1, while frames from 2 on wait at the gate.
    const Case cases[] = {
        {"render", 1.0 / 7.0, -1, -1, "failed to render frame 1"},
        {"sink", -1.0, 1, -1, "disk full"},
        {"cancel", -1.0, -1, 1, "interrupted"},
    };
    for (const Case& c : cases) {
        library_.failAtProgress = c.failAt;
        library_.renderedProgress.clear();
        HoldingGate gate(2);
        std::atomic<bool> cancel{false};
        RenderRequest request = Request(8, 4);
        request.gate = &gate;
        request.cancel = &cancel;
        // Run on another thread so a render that never lets the gate go can be noticed. After 20
        // seconds the gate is closed to free its threads.
        std::future<void> run = std::async(std::launch::async, [&] {
            renderer_.Run(request, [&](int frame, const BgraImage&) {
                if (frame == c.sinkFailsAt) {
                    throw HostError("disk full");
                }
                // Set at frame 1 and never cleared afterwards.
                cancel = cancel || frame == c.cancelsAt;
            });
        });
        if (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << c.what << ": the render did not end; letting its threads go";
            gate.Close();
        }
        try {
            run.get();
            ADD_FAILURE() << c.what << ": no failure reported";
        } catch (const HostError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.what << ": " << error.what();
        }
        // Any progress drawn must be below 2/7, the first held frame's.
        for (const double progress : library_.renderedProgress) {
            EXPECT_LT(progress, 2.0 / 7.0) << c.what << ": a held frame was drawn";
        }
    }
}

// A frame that fails lets an earlier frame held at the gate through: the frames kept reach up to
// the failure reported, whichever thread got there first.
TEST_F(FrameRendererTest, AFrameHeldBeforeAFailedOneIsStillDrawn) {
    library_.failAtProgress = 2.0 / 7.0;
    // Only frame 1 is held, and frame 2 (progress 2/7) fails. The renderer must then close from
    // frame 2, which lets frame 1 through to be rendered.
    HoldingGate gate(1, 1);
    RenderRequest request = Request(8, 4);
    request.gate = &gate;
    std::future<void> run = std::async(
        std::launch::async, [&] { renderer_.Run(request, [](int, const BgraImage&) {}); });
    if (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the render did not end; letting its threads go";
        gate.Close();
    }
    try {
        run.get();
        ADD_FAILURE() << "no failure reported";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find("failed to render frame 2"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(library_.renderedProgress.count(1.0 / 7.0), 1u) << "frame 1 was drawn";
}

TEST_F(FrameRendererTest, ACancelStopsTheRenderBetweenFrames) {
    std::atomic<bool> cancel{false};
    RenderRequest request = Request(10, 1);
    request.cancel = &cancel;
    int calls = 0;
    try {
        renderer_.Run(request, [&](int frame, const BgraImage&) {
            ++calls;
            // Set while frame 2 is delivered, so frames 0 to 2 arrive and the render stops before
            // frame 3.
            cancel = frame == 2;
        });
        ADD_FAILURE() << "no interruption reported";
    } catch (const HostError& error) {
        EXPECT_STREQ(error.what(), "interrupted");
    }
    EXPECT_EQ(calls, 3);
}

// Fails each allocation of the calling thread in turn: creating the effects, starting the
// threads (with some already running), rendering. Every failure is thrown once all threads
// have ended and every effect is released; none ends the program.
TEST_F(FrameRendererTest, AnAllocationFailureAnywhereIsThrownAfterEveryThreadEnded) {
    const RenderRequest request = Request(6, 3);
    bool failed = true;
    // n grows until a run never reaches its countdown. The bound of 1000 ends a walk that would
    // otherwise not stop.
    for (int n = 1; failed && n < 1000; ++n) {
        test::FailNthAllocation(n);
        try {
            renderer_.Run(request, [](int, const BgraImage&) {});
        } catch (const std::exception&) {
        }
        failed = test::AllocationFailed();
        // Disarmed before the checks, so the test's own allocations are never the failed one.
        test::FailNthAllocation(0);
        EXPECT_EQ(library_.live, 0) << "allocation " << n;
    }
    EXPECT_FALSE(failed) << "a run without a failure ends the walk";
}

TEST_F(FrameRendererTest, AnEffectTheLibraryCannotCreateIsAnError) {
    RenderRequest request = Request(3, 2);
    // The fake library has one effect by default, so CreateEffect(5) answers null.
    request.effectIndex = 5;
    EXPECT_THROW(renderer_.Run(request, [](int, const BgraImage&) {}), HostError);
}

} // namespace
} // namespace veltrane::host
