// A contact sheet: frames of a transition at evenly spaced progress values, shrunk into a
// grid of small cells on an opaque sheet. Transparent parts of a frame show a grey checker
// pattern, so a transparent background reads as such.
#pragma once

#include <vector>

#include "BgraImage.h"

namespace veltrane::host {

class ContactSheet {
public:
    static constexpr int kDefaultCells = 12;
    static constexpr int kDefaultColumns = 4;
    // Frames are shrunk to at most this many pixels across, never enlarged.
    static constexpr int kMaxCellWidth = 200;
    static constexpr int kGap = 4;

    ContactSheet(int cells, int columns, int frameWidth, int frameHeight);

    // The progress of each cell: 0 to 1 in equal steps, both ends included.
    std::vector<double> Progress() const;

    // Shrinks `frame` by averaging the pixels under each cell pixel and draws it into
    // cell `cell` (row by row from the top left).
    void Place(int cell, const BgraImage& frame);

    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }
    const BgraImage& image() const { return sheet_; }

private:
    int cells_;
    int columns_;
    int cellWidth_;
    int cellHeight_;
    BgraImage sheet_;
};

} // namespace veltrane::host
