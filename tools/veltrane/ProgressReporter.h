// The progress line of a long render, on stderr, with the frames done and the frames per
// second since the start. Short renders say nothing: a report starts only once `delay` has
// passed. On a terminal one line is redrawn after every frame; into a
// file or pipe a line is written each time another tenth of the frames is done.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace veltrane::host {

class ProgressReporter {
public:
    ProgressReporter(std::ostream& out, std::string label, int total, bool terminal,
                     std::chrono::milliseconds delay = std::chrono::milliseconds(1000));
    ~ProgressReporter() { Finish(); }
    ProgressReporter(const ProgressReporter&) = delete;
    ProgressReporter& operator=(const ProgressReporter&) = delete;

    // Safe to call from every render thread.
    void FrameDone();
    // Ends a redrawn terminal line so that whatever follows starts on a line of its own.
    void Finish();
    // Hands `line`, on a line of its own, to `write`, between progress reports: an
    // interrupt's notice, which goes past the stream (ProgressReporter's own lines may wait
    // on a full stderr; the notice must not). Safe from any thread.
    // `write` answers whether the text went; a line left open stays open otherwise.
    void Say(const std::string& line, const std::function<bool(std::string_view)>& write);

private:
    void EndLine(); // with mutex_ held

    std::ostream& out_;
    std::string label_;
    int total_;
    bool terminal_;
    std::chrono::milliseconds delay_;
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
    int done_ = 0;
    int tenthsReported_ = 0;
    bool lineOpen_ = false;
};

} // namespace veltrane::host
