// Output file names: a path with at most one number field, printf style (%d, %4d, %04d),
// where %% stands for a percent sign. The pattern is parsed here and never handed to printf,
// so a stray %s or %n in a user's path is refused instead of read as a conversion.
#pragma once

#include <string>

namespace veltrane::host {

class FramePattern {
public:
    // Throws HostError for a conversion other than d, a second number field, a width above
    // 9 digits, a lone % at the end or a number field in a folder name.
    explicit FramePattern(std::string pattern);

    bool HasNumber() const { return hasNumber_; }
    // The file name of frame `frame` (a pattern without a number field names one file).
    std::string Path(int frame) const;
    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::string prefix_; // with %% already reduced to %
    std::string suffix_;
    bool hasNumber_ = false;
    bool zeroPad_ = false;
    int width_ = 0;
};

} // namespace veltrane::host
