#include "ProgressReporter.h"

namespace veltrane::host {

ProgressReporter::ProgressReporter(std::ostream& out, std::string label, int total, bool terminal,
                                   std::chrono::milliseconds delay)
    : out_(out), label_(std::move(label)), total_(total), terminal_(terminal), delay_(delay),
      start_(std::chrono::steady_clock::now()) {
}

void ProgressReporter::FrameDone() {
    std::lock_guard lock(mutex_);
    ++done_;
    if (total_ < 1 || std::chrono::steady_clock::now() - start_ < delay_) {
        return;
    }
    const int percent = static_cast<int>(100LL * done_ / total_);
    const std::string counts = std::to_string(done_) + "/" + std::to_string(total_) + " frames";
    if (terminal_) {
        out_ << "\r" << label_ << ": " << counts << " (" << percent << "%)" << std::flush;
        lineOpen_ = true;
        return;
    }
    const int tenths = done_ * 10 / total_;
    if (tenths > tenthsReported_) {
        tenthsReported_ = tenths;
        out_ << label_ << ": " << percent << "% (" << counts << ")\n" << std::flush;
    }
}

void ProgressReporter::Finish() {
    std::lock_guard lock(mutex_);
    if (lineOpen_) {
        out_ << "\n" << std::flush;
        lineOpen_ = false;
    }
}

} // namespace veltrane::host
