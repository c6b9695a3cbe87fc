/*
 * Builds a BGRA frame for tests over its own byte vector and hands out a FrameDesc that points
 * into it, with optional padding after each row and optional bottom-up row order. At, Bgra, Fill,
 * FillPattern, ToPicture and SameAs go through desc_, so their y counts rows the way the host
 * does. PaddingIs and FillPadding walk storage_ in memory order instead. The copy constructor
 * moves desc_.data onto the new storage.
 */
#include "support/TestFrame.h"

#include <cstring>

namespace veltrane::test {

TestFrame::TestFrame(int width, int height, int padding, bool bottomUp)
    : width_(width), height_(height), rowBytes_(width * 4 + padding),
      storage_(static_cast<size_t>(rowBytes_) * height, 0) {
    desc_.width = width;
    desc_.height = height;
    desc_.bytesPerPixel = 4;
    desc_.format = 0;
    if (bottomUp) {
        // Example: width 2, height 3, padding 4 gives rowBytes 12, so data starts at byte 24 with
        // step -12. Host row 0 is then the last row in memory.
        desc_.data = storage_.data() + static_cast<size_t>(rowBytes_) * (height - 1);
        desc_.rowBytes = -rowBytes_;
    } else {
        desc_.data = storage_.data();
        desc_.rowBytes = rowBytes_;
    }
}

TestFrame::TestFrame(const TestFrame& other)
    : width_(other.width_), height_(other.height_), rowBytes_(other.rowBytes_),
      storage_(other.storage_), desc_(other.desc_) {
    // The copied desc_ still points into other's storage. It is moved by the same offset into this
    // copy's storage.
    desc_.data = storage_.data() + (other.desc_.data - other.storage_.data());
}

TestFrame& TestFrame::operator=(const TestFrame& other) {
    if (this != &other) {
        *this = TestFrame(other);
    }
    return *this;
}

uint8_t* TestFrame::At(int x, int y) {
    return desc_.data + static_cast<intptr_t>(y) * desc_.rowBytes + x * 4;
}

const uint8_t* TestFrame::At(int x, int y) const {
    return desc_.data + static_cast<intptr_t>(y) * desc_.rowBytes + x * 4;
}

uint32_t TestFrame::Bgra(int x, int y) const {
    uint32_t value = 0;
    // memcpy avoids a misaligned uint32_t read. The value takes the machine's byte order.
    std::memcpy(&value, At(x, y), 4);
    return value;
}

void TestFrame::Fill(uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            uint8_t* p = At(x, y);
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = a;
        }
    }
}

void TestFrame::FillPattern(int seed) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            uint8_t* p = At(x, y);
            const bool grid = (x % 8 == 0) || (y % 8 == 0);
            // Example: width 5, x 4, seed 0 gives 4*255/4 = 255. Seed 1 adds 37, which wraps to 36
            // in the cast. The width 1 case avoids dividing by zero.
            p[0] = static_cast<uint8_t>(x * 255 / (width_ > 1 ? width_ - 1 : 1) + seed * 37);
            p[1] = static_cast<uint8_t>(y * 255 / (height_ > 1 ? height_ - 1 : 1) + seed * 91);
            // Lines every 8 pixels in x or y get a different red from the rest.
            p[2] = static_cast<uint8_t>(grid ? 255 - seed * 50 : seed * 60 + 40);
            p[3] = 255;
        }
    }
}

bool TestFrame::PaddingIs(uint8_t value) const {
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = storage_.data() + static_cast<size_t>(rowBytes_) * y;
        // Only the bytes past the pixels of each memory row are checked, whatever the row order.
        for (int i = width_ * 4; i < rowBytes_; ++i) {
            if (row[i] != value) {
                return false;
            }
        }
    }
    return true;
}

void TestFrame::FillPadding(uint8_t value) {
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = storage_.data() + static_cast<size_t>(rowBytes_) * y;
        std::memset(row + width_ * 4, value, rowBytes_ - width_ * 4);
    }
}

Picture TestFrame::ToPicture() const {
    Picture picture;
    picture.width = width_;
    picture.height = height_;
    picture.bgra.resize(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        // Rows are copied in host order without padding, so a bottom-up frame's desc row 0 comes
        // first.
        std::memcpy(&picture.bgra[static_cast<size_t>(y) * width_ * 4], At(0, y), width_ * 4);
    }
    return picture;
}

bool TestFrame::SameAs(const TestFrame& other) const {
    if (width_ != other.width_ || height_ != other.height_) {
        return false;
    }
    for (int y = 0; y < height_; ++y) {
        // Only pixel bytes are compared, so frames whose padding or row order differ can still be
        // equal.
        if (std::memcmp(At(0, y), other.At(0, y), width_ * 4) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace veltrane::test
