// Puts the frames of a render in place in frame order, whatever order the render threads
// finish them in. A frame finished ahead of an earlier one waits as its temporary file (the
// bytes on disk, the file closed: only the rename waits) and is renamed into place once every
// earlier frame is there; the thread that puts a frame in place also puts in place the waiting
// frames that follow it. So at any moment the frames in place are a run from frame 0, and every
// other output name still holds what it held before the render: when the render stops early
// (a full disk, an interrupt), dropping the waiting frames loses nothing of the user's.
//
// As the render's FrameGate it bounds the frames waiting: a thread may draw frame n only while
// n - Placed() <= the limit, so at most `limit` frames ever wait (they all lie between the
// earliest frame not in place and the newest one drawn), and the thread drawing the earliest
// frame is never held, so the render always moves on.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "FrameRenderer.h"
#include "ReplacementFile.h"

namespace veltrane::host {

class OrderedPlacement final : public FrameGate {
public:
    // `limit`: how many finished frames may wait, at least 1; the render's thread count.
    explicit OrderedPlacement(int limit);
    OrderedPlacement(const OrderedPlacement&) = delete;
    OrderedPlacement& operator=(const OrderedPlacement&) = delete;

    bool Admit(int frame) override;
    // Admits no frame any more; the frames being drawn still go in place in order.
    void Close() noexcept override;

    // Hands over `frame`, finished and not yet committed (ReplacementFile::Finish). When every
    // earlier frame is in place it is committed, and then each waiting frame that follows;
    // otherwise it waits. A frame at or after one that was abandoned or failed to go in place
    // is dropped. Throws HostError when a commit fails: that frame and every later one are then
    // dropped, and the gate is closed.
    void Place(int frame, std::unique_ptr<ReplacementFile> file);
    // `frame` will never be handed over (its drawing or writing failed): the frames after it
    // are dropped now, freeing their space, and on arrival, and are admitted no more.
    void CloseFrom(int frame) noexcept override;

    // How many frames are in place: frames 0 to Placed() - 1.
    int Placed() const;
    // How many finished frames wait for an earlier one.
    int Waiting() const;

private:
    void DropFrom(int frame);

    mutable std::mutex mutex_;
    std::condition_variable room_; // signalled when frames go in place and on Close
    const int limit_;
    int placed_ = 0;
    int end_;             // frames from here on are never put in place
    bool closed_ = false; // Admit answers false
    // Finished frames by number; dropping one (here, or with the object) removes its
    // temporary file.
    std::map<int, std::unique_ptr<ReplacementFile>> waiting_;
};

} // namespace veltrane::host
