/*
 * Parses an output pattern once into the text before and after its single number field, plus that
 * field's width and padding, so Path only joins prefix, padded frame number and suffix.
 */
#include "FramePattern.h"

#include "HostError.h"

namespace veltrane::host {
namespace {

[[noreturn]] void Refuse(const std::string& pattern, const std::string& why) {
    throw HostError("output pattern \"" + pattern + "\": " + why);
}

} // namespace

FramePattern::FramePattern(std::string pattern) : text_(std::move(pattern)) {
    // Characters go into prefix_ until the number field is read, then into suffix_; a pattern
    // without a field leaves everything in prefix_.
    std::string* part = &prefix_;
    for (size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] != '%') {
            *part += text_[i];
            continue;
        }
        // The increment steps past the %, so a % as the last character leaves nothing to read.
        if (++i == text_.size()) {
            Refuse(text_, "ends in a lone %");
        }
        if (text_[i] == '%') {
            *part += '%';
            continue;
        }
        bool zeroPad = false;
        if (text_[i] == '0') {
            zeroPad = true;
            ++i;
        }
        int width = 0;
        int digits = 0;
        while (i < text_.size() && text_[i] >= '0' && text_[i] <= '9') {
            width = width * 10 + (text_[i] - '0');
            ++i;
            if (++digits > 1) {
                Refuse(text_, "a number field is at most 9 digits wide");
            }
        }
        // Only d may follow the optional 0 and width; for %s the digit loop stops on s and the
        // pattern is refused here.
        if (i == text_.size() || text_[i] != 'd') {
            Refuse(text_, "only %d, %Nd and %0Nd are understood (write %% for a percent sign)");
        }
        if (hasNumber_) {
            Refuse(text_, "has more than one number field");
        }
        hasNumber_ = true;
        zeroPad_ = zeroPad;
        width_ = width;
        part = &suffix_;
    }
    // One folder holds the whole sequence: it is created up front and removed again if
    // the render fails, which a number in a folder name would defeat.
    if (suffix_.find('/') != std::string::npos) {
        Refuse(text_, "the number field belongs in the file name, not in a folder name");
    }
}

std::string FramePattern::Path(int frame) const {
    if (!hasNumber_) {
        return prefix_;
    }
    std::string number = std::to_string(frame);
    // Padding fills up to the width: frame 7 with %04d gives 0007, and with %4d three spaces then
    // 7; a number as wide as the field or wider is left unchanged.
    if (static_cast<int>(number.size()) < width_) {
        number.insert(0, static_cast<size_t>(width_) - number.size(), zeroPad_ ? '0' : ' ');
    }
    return prefix_ + number + suffix_;
}

} // namespace veltrane::host
