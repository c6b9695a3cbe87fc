#include "ProgressReporter.h"

#include <cstdio>

namespace veltrane::host {
namespace {

// ", 12.3 frames/s" over the time since the render started; nothing before any time has
// passed (a rate from a zero interval says nothing).
std::string Rate(int done, std::chrono::steady_clock::duration elapsed) {
    const double seconds = std::chrono::duration<double>(elapsed).count();
    if (!(seconds > 0.0)) {
        return std::string();
    }
    char text[48];
    std::snprintf(text, sizeof text, ", %.1f frames/s", done / seconds);
    return text;
}

} // namespace

ProgressReporter::ProgressReporter(std::ostream& out, std::string label, int total, bool terminal,
                                   std::chrono::milliseconds delay)
    : out_(out), label_(std::move(label)), total_(total), terminal_(terminal), delay_(delay),
      start_(std::chrono::steady_clock::now()) {
}

void ProgressReporter::FrameDone() {
    std::lock_guard lock(mutex_);
    ++done_;
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    if (total_ < 1 || elapsed < delay_) {
        return;
    }
    const int percent = static_cast<int>(100LL * done_ / total_);
    const std::string counts = std::to_string(done_) + "/" + std::to_string(total_) + " frames";
    const std::string rate = Rate(done_, elapsed);
    if (terminal_) {
        // Trailing blanks cover what a longer rate left on the line before.
        out_ << "\r" << label_ << ": " << counts << " (" << percent << "%)" << rate << "  "
             << std::flush;
        lineOpen_ = true;
        return;
    }
    const int tenths = done_ * 10 / total_;
    if (tenths > tenthsReported_) {
        tenthsReported_ = tenths;
        out_ << label_ << ": " << percent << "% (" << counts << ")" << rate << "\n" << std::flush;
    }
}

void ProgressReporter::Finish() {
    std::lock_guard lock(mutex_);
    EndLine();
}

void ProgressReporter::Say(const std::string& line,
                           const std::function<bool(std::string_view)>& write) {
    std::lock_guard lock(mutex_);
    // The redrawn line is ended by the same write, so the line break is never written alone.
    if (write((lineOpen_ ? "\n" : "") + line + "\n")) {
        lineOpen_ = false;
    }
}

void ProgressReporter::EndLine() {
    if (lineOpen_) {
        out_ << "\n" << std::flush;
        lineOpen_ = false;
    }
}

} // namespace veltrane::host
