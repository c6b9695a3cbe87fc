#include "OrderedPlacement.h"

#include <algorithm>
#include <climits>

namespace veltrane::host {

OrderedPlacement::OrderedPlacement(int limit) : limit_(std::max(1, limit)), end_(INT_MAX) {
}

bool OrderedPlacement::Admit(int frame) {
    std::unique_lock lock(mutex_);
    // The earliest frame not in place is always admitted (frame == placed_), so a held thread
    // waits only for threads that are not held.
    room_.wait(lock, [&] { return closed_ || frame >= end_ || frame - placed_ <= limit_; });
    return !closed_ && frame < end_;
}

void OrderedPlacement::Close() noexcept {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    room_.notify_all();
}

void OrderedPlacement::Place(int frame, std::unique_ptr<ReplacementFile> file) {
    std::lock_guard lock(mutex_);
    if (frame >= end_) {
        return; // dropped with `file`: a frame before it will never be in place
    }
    waiting_.emplace(frame, std::move(file));
    const int before = placed_;
    // Renames only, under the lock: the bytes were written and synced by the threads that
    // drew the frames, in parallel.
    while (placed_ < end_ && !waiting_.empty() && waiting_.begin()->first == placed_) {
        const auto next = waiting_.extract(waiting_.begin());
        try {
            next.mapped()->Commit();
        } catch (...) {
            // Its old file, if any, is untouched; nothing after it may go in place now.
            end_ = placed_;
            DropFrom(end_);
            closed_ = true;
            room_.notify_all();
            throw;
        }
        ++placed_;
    }
    if (placed_ != before) {
        room_.notify_all();
    }
}

void OrderedPlacement::CloseFrom(int frame) noexcept {
    {
        std::lock_guard lock(mutex_);
        end_ = std::min(end_, std::max(frame, placed_));
        DropFrom(end_);
    }
    room_.notify_all();
}

int OrderedPlacement::Placed() const {
    std::lock_guard lock(mutex_);
    return placed_;
}

int OrderedPlacement::Waiting() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(waiting_.size());
}

void OrderedPlacement::DropFrom(int frame) {
    waiting_.erase(waiting_.lower_bound(frame), waiting_.end());
}

} // namespace veltrane::host
