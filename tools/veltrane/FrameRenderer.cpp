#include "FrameRenderer.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "ComRef.h"
#include "HostError.h"
#include "Interrupt.h"
#include "ProgressReporter.h"
#include "RenderHost.h"
#include "WriteWithoutWaiting.h"

namespace veltrane::host {
namespace {

// What the render threads share: the next frame to take, the frames being drawn, and the
// failure to report. With several threads, frames may fail out of order (a disk filling up
// under frames 6 and 8 at once); the one reported is the earliest frame's, the first frame
// that will be missing, and a failure of no frame (a thread that cannot start) before any.
struct Shared {
    static constexpr int kNoFrame = -1;

    std::atomic<int> nextFrame{0};
    std::atomic<int> busy{0};
    std::atomic<bool> stop{false};
    std::mutex failureMutex;
    std::exception_ptr failure;
    int failedFrame = 0;
    FrameGate* gate = nullptr;
    const std::atomic<bool>* cancel = nullptr;

    void Fail(std::exception_ptr error, int frame = kNoFrame) {
        {
            std::lock_guard lock(failureMutex);
            if (!failure || frame < failedFrame) {
                failure = error;
                failedFrame = frame;
            }
            stop = true;
        }
        // A thread held at the gate would otherwise wait for a frame that never comes. A frame
        // that failed lets the frames before it be drawn (they may be held); a cancel, or a
        // failure of no frame, lets no frame be drawn any more.
        if (gate == nullptr) {
            return;
        }
        if (frame == kNoFrame || (cancel != nullptr && cancel->load())) {
            gate->Close();
        } else {
            gate->CloseFrom(frame);
        }
    }
};

bool Cancelled(const RenderRequest& request) {
    return request.cancel != nullptr && request.cancel->load();
}

std::string FrameText(int frame, double progress) {
    char text[64];
    std::snprintf(text, sizeof text, "frame %d (progress %.4g)", frame, progress);
    return text;
}

void RenderOnThread(const RenderRequest& request, IVideoEffect& effect, IHostMemory& memory,
                    const FrameSink& sink, ProgressReporter* progress, Shared& shared) {
    int frame = Shared::kNoFrame;
    try {
        RenderHost host(request.params, &memory);
        BgraImage picture(request.outgoing->width, request.outgoing->height);
        const FrameDesc outgoing = request.outgoing->Frame();
        const FrameDesc incoming = request.incoming->Frame();
        const int frames = static_cast<int>(request.progress.size());
        for (frame = shared.nextFrame++; frame < frames && !shared.stop;
             frame = shared.nextFrame++) {
            if (Cancelled(request)) {
                throw HostError("interrupted");
            }
            if (request.gate != nullptr && !request.gate->Admit(frame)) {
                if (Cancelled(request)) {
                    throw HostError("interrupted");
                }
                break; // closed by another thread's failure, which is the one reported
            }
            ++shared.busy;
            const struct Done {
                std::atomic<int>& busy;
                ~Done() { --busy; }
            } done{shared.busy};
            // A frame must not depend on which thread drew it or what it drew before:
            // start every one from transparent black.
            std::fill(picture.pixels.begin(), picture.pixels.end(), uint8_t{0});
            FrameDesc destination = picture.Frame();
            const RenderInfo info{0, 0, request.progress[static_cast<size_t>(frame)]};
            if (!effect.Render(&host, &outgoing, &incoming, &destination, &info)) {
                throw HostError("effect \"" + request.effectName + "\" failed to render " +
                                FrameText(frame, info.progress));
            }
            sink(frame, picture);
            if (progress != nullptr) {
                progress->FrameDone();
            }
        }
    } catch (...) {
        shared.Fail(std::current_exception(), frame);
    }
}

// What the first interrupt says at once: the render stops once the frames being drawn are
// written, which takes at most one frame's time.
std::string StoppingText(int busy) {
    if (busy <= 0) {
        return "veltrane: stopping…";
    }
    return "veltrane: stopping after " + std::to_string(busy) + (busy == 1 ? " frame" : " frames") +
           " in progress… (interrupt again to stop at once)";
}

} // namespace

std::vector<double> TransitionProgress(int frames) {
    if (frames == 1) {
        return {0.5};
    }
    std::vector<double> progress;
    for (int i = 0; i < frames; ++i) {
        progress.push_back(static_cast<double>(i) / static_cast<double>(frames - 1));
    }
    return progress;
}

void FrameRenderer::Run(const RenderRequest& request, const FrameSink& sink,
                        ProgressReporter* progress) {
    const int frames = static_cast<int>(request.progress.size());
    const int threads = std::clamp(request.jobs, 1, std::max(1, frames));
    // Reserved, so that no allocation can fail between creating an effect and holding it.
    std::vector<ComRef<IVideoEffect>> effects;
    effects.reserve(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i) {
        effects.emplace_back(request.library->CreateEffect(request.effectIndex));
        if (!effects.back()) {
            throw HostError("the module cannot create effect \"" + request.effectName + "\"");
        }
    }

    Shared shared;
    shared.gate = request.gate;
    shared.cancel = request.cancel;
    std::optional<InterruptNotice> notice;
    if (request.cancel != nullptr) {
        notice.emplace([&shared, &request, progress] {
            // Threads held at the gate draw nothing more; those drawing finish their frame.
            if (request.gate != nullptr) {
                request.gate->Close();
            }
            const std::string text = StoppingText(shared.busy.load());
            if (progress != nullptr) {
                progress->Say(text, SayWithoutWaiting);
            } else {
                SayWithoutWaiting(text + "\n");
            }
        });
    }
    const auto start = [&](int i) {
        try {
            return std::thread(RenderOnThread, std::cref(request), std::ref(*effects[i]),
                               std::ref(memory_), std::cref(sink), progress, std::ref(shared));
        } catch (const std::system_error& error) {
            throw HostError(std::string("cannot start a render thread: ") + error.what());
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads - 1));
    // A thread that cannot start stops the ones already running, which are joined below
    // before the failure is thrown: a running std::thread must never be destroyed.
    try {
        for (int i = 1; i < threads; ++i) {
            workers.push_back(start(i));
        }
    } catch (...) {
        shared.Fail(std::current_exception());
    }
    // The calling thread renders too, with the first effect.
    RenderOnThread(request, *effects[0], memory_, sink, progress, shared);
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (shared.failure) {
        std::rethrow_exception(shared.failure);
    }
}

} // namespace veltrane::host
