// Small value types shared by the imaging kernels (our own implementation of the
// primitives the module calls). Sizes and rectangles are in pixels.
#pragma once

namespace veltrane::ipp {

// A width and a height, in pixels (or rows).
struct IppiSize {
    int width;
    int height;
};

// A rectangle: top-left corner (x, y) and its extent, in pixels.
struct IppiRect {
    int x;
    int y;
    int width;
    int height;
};

// A pixel position.
struct IppiPoint {
    int x;
    int y;
};

} // namespace veltrane::ipp
