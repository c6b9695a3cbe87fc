/*
 * Builds a contact sheet. The constructor sizes every cell from one frame size and fills the whole
 * sheet with opaque grey. Progress gives the value each cell stands for. The caller renders a
 * frame at each of those values and hands it to Place, which shrinks the frame by averaging and
 * lays it over a checker pattern in its cell.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace veltrane::host {
namespace {

constexpr uint8_t kSheetGrey = 32;
constexpr int kCheckerSize = 8;
constexpr uint8_t kCheckerLight = 170;
constexpr uint8_t kCheckerDark = 110;

// The source span [begin, end) that destination pixel i of n covers in a line of `size`,
// never empty.
std::pair<int, int> Span(int i, int n, int size) {
    // The products are taken in long long so that i * size cannot overflow int. Example: with n =
    // 200 and size = 1000, pixel 3 covers source pixels 15 to 19.
    const int begin = static_cast<int>(static_cast<long long>(i) * size / n);
    const int end = static_cast<int>(static_cast<long long>(i + 1) * size / n);
    // When the cell is larger than the source, begin can equal end; the span is then widened to
    // one pixel, so that Place never divides by a zero count.
    return {begin, std::max(end, begin + 1)};
}

} // namespace

ContactSheet::ContactSheet(int cells, int columns, int frameWidth, int frameHeight)
    : cells_(std::max(1, cells)), columns_(std::clamp(columns, 1, std::max(1, cells))) {
    // The scale is capped at 1, so frames are only ever shrunk. Example: an 800x600 frame gives a
    // scale of 0.25 and 200x150 cells.
    const double scale = std::min(1.0, static_cast<double>(kMaxCellWidth) / frameWidth);
    cellWidth_ = std::max(1, static_cast<int>(std::lround(frameWidth * scale)));
    cellHeight_ = std::max(1, static_cast<int>(std::lround(frameHeight * scale)));
    const int rows = (cells_ + columns_ - 1) / columns_;
    // Gaps lie between cells and around the edge. With 12 cells in 4 columns of 200x150, the sheet
    // is 4*204+4 = 820 pixels wide and 3*154+4 = 466 pixels high.
    sheet_ = BgraImage(columns_ * (cellWidth_ + kGap) + kGap, rows * (cellHeight_ + kGap) + kGap);
    for (size_t i = 0; i < sheet_.pixels.size(); i += 4) {
        sheet_.pixels[i] = sheet_.pixels[i + 1] = sheet_.pixels[i + 2] = kSheetGrey;
        sheet_.pixels[i + 3] = 255;
    }
}

std::vector<double> ContactSheet::Progress() const {
    std::vector<double> progress;
    for (int i = 0; i < cells_; ++i) {
        // A single cell shows the midpoint, and this also avoids dividing by zero. With 12 cells
        // the values are i/11.
        progress.push_back(cells_ == 1 ? 0.5 : static_cast<double>(i) / (cells_ - 1));
    }
    return progress;
}

void ContactSheet::Place(int cell, const BgraImage& frame) {
    // A cell out of range or an empty frame is ignored, and that cell keeps the sheet's grey.
    if (cell < 0 || cell >= cells_ || frame.width < 1 || frame.height < 1) {
        return;
    }
    const int left = kGap + (cell % columns_) * (cellWidth_ + kGap);
    const int top = kGap + (cell / columns_) * (cellHeight_ + kGap);
    for (int y = 0; y < cellHeight_; ++y) {
        const auto [y0, y1] = Span(y, cellHeight_, frame.height);
        for (int x = 0; x < cellWidth_; ++x) {
            const auto [x0, x1] = Span(x, cellWidth_, frame.width);
            // Average with colour weighted by alpha, so transparent pixels lend no colour.
            double sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = frame.Pixel(sx, sy);
                    const double alpha = p[3] / 255.0;
                    sum[0] += p[0] * alpha;
                    sum[1] += p[1] * alpha;
                    sum[2] += p[2] * alpha;
                    sum[3] += alpha;
                }
            }
            const double count = static_cast<double>(x1 - x0) * (y1 - y0);
            const double alpha = sum[3] / count;
            // The squares are 8 pixels and are counted from the cell's own corner, so each cell
            // starts its pattern in the same place.
            const bool light = ((x / kCheckerSize) + (y / kCheckerSize)) % 2 == 0;
            const double behind = light ? kCheckerLight : kCheckerDark;
            uint8_t* out = sheet_.Pixel(left + x, top + y);
            for (int c = 0; c < 3; ++c) {
                // The colour sums are already weighted by alpha, so the checker only fills in what
                // alpha leaves. At alpha 0 the pixel shows the checker alone; at alpha 1 it shows
                // the frame alone.
                const double value = sum[c] / count + behind * (1.0 - alpha);
                out[c] = static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
            }
            out[3] = 255;
        }
    }
}

} // namespace veltrane::host
