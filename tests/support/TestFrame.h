// A host frame for tests: owns its pixels and hands out the FrameDesc a host would pass.
#pragma once

#include <cstdint>
#include <vector>

#include "support/PngFile.h"
#include "veltrane/FrameRecords.h"

namespace veltrane::test {

class TestFrame {
public:
    // `padding` extra bytes per row; `bottomUp` describes the rows with a negative step
    // starting at the last row in memory, as bottom-up hosts do.
    TestFrame(int width, int height, int padding = 0, bool bottomUp = false);
    // A copy owns its own pixels, laid out as the original's; its desc() names them.
    TestFrame(const TestFrame& other);
    TestFrame& operator=(const TestFrame& other);
    TestFrame(TestFrame&&) noexcept = default;
    TestFrame& operator=(TestFrame&&) noexcept = default;

    FrameDesc* desc() { return &desc_; }
    const FrameDesc* desc() const { return &desc_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Pixel (x, y) with y counted the way the host counts rows (0 = desc().data's row).
    uint8_t* At(int x, int y);
    const uint8_t* At(int x, int y) const;
    uint32_t Bgra(int x, int y) const; // bytes b, g, r, a as 0xAARRGGBB

    void Fill(uint8_t b, uint8_t g, uint8_t r, uint8_t a);
    // A picture that differs at every pixel: smooth ramps plus a grid, seeded by `seed`.
    void FillPattern(int seed);
    // The padding bytes after each row, for checks that nothing wrote there.
    bool PaddingIs(uint8_t value) const;
    void FillPadding(uint8_t value);

    Picture ToPicture() const;
    bool SameAs(const TestFrame& other) const;

private:
    int width_;
    int height_;
    int rowBytes_;
    std::vector<uint8_t> storage_;
    FrameDesc desc_{};
};

} // namespace veltrane::test
