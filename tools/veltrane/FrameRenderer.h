// Renders the frames of one transition in parallel. Every render thread owns one effect
// object (effect objects share nothing, and one object must never render two frames at
// once), one destination picture and one host object; the threads take frame numbers from a
// shared counter.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "BgraImage.h"
#include "HostMemory.h"
#include "veltrane/EffectLibrary.h"

namespace veltrane::host {

class ProgressReporter;

// Holds a render thread back before it draws a frame, for a sink that cannot take frames
// arbitrarily far ahead of the earliest one it still waits for (OrderedPlacement.h).
class FrameGate {
public:
    // Blocks the calling render thread until `frame` may be drawn; false once the gate is
    // closed, at once for a thread waiting in it.
    virtual bool Admit(int frame) = 0;
    // Ends every wait in Admit, now and later, with false: the render stops drawing (an
    // interrupt, a thread that could not start). Safe from any thread.
    virtual void Close() noexcept = 0;
    // `frame` failed and will never reach the sink: the waits of the frames from it on end
    // with false, now and later, while the frames before it are still drawn, so that the
    // frames kept reach up to the failure. Safe from any thread.
    virtual void CloseFrom(int frame) noexcept = 0;

protected:
    ~FrameGate() = default;
};

struct RenderRequest {
    IEffectLibrary* library = nullptr;
    int effectIndex = 0;
    std::string effectName; // for messages
    std::vector<ParamValue> params;
    const BgraImage* outgoing = nullptr; // both the same size, which the frames take
    const BgraImage* incoming = nullptr;
    std::vector<double> progress; // one value per frame
    int jobs = 1;
    // When set (checked between frames), the render stops and Run throws HostError. With a
    // cancel flag, the first interrupt during Run says at once how many frames are still
    // being drawn (on `progress`, or stderr without one).
    const std::atomic<bool>* cancel = nullptr;
    // When set, every frame passes it before it is drawn; the render closes it when it stops
    // early (a failure, a cancel, the first interrupt), so that no thread stays held.
    FrameGate* gate = nullptr;
};

// Receives each finished frame, from the render threads, possibly several at once; the
// picture is reused once the call returns. A HostError it throws stops the render.
using FrameSink = std::function<void(int frame, const BgraImage& picture)>;

// The progress of frame i of n: i / (n - 1), so the first frame is 0 and the last is 1; a
// single frame is the middle of the transition, 0.5.
std::vector<double> TransitionProgress(int frames);

class FrameRenderer {
public:
    explicit FrameRenderer(HostMemory& memory) : memory_(memory) {}

    // Creates the effect objects on the calling thread (the library is not called from two
    // threads at once), renders every frame and hands it to `sink`. A failure (an effect
    // that cannot be created, a render that answers false, a sink that throws) stops the
    // other threads; once all have ended, the earliest frame's failure is thrown as HostError
    // (so the frame it names is the first one missing); so is a cancel.
    void Run(const RenderRequest& request, const FrameSink& sink,
             ProgressReporter* progress = nullptr);

private:
    HostMemory& memory_;
};

} // namespace veltrane::host
