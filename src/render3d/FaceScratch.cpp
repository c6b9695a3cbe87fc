#include "render3d/FaceScratch.h"

#include <algorithm>

namespace veltrane {

bool FaceScratch::Take(int width, int height, int format, ImageBuffer* view) {
    if (width < 1 || height < 1) {
        return false;
    }
    const bool held = block_.data != nullptr;
    if (!held || width > block_.width || height > block_.height) {
        const int grownWidth = held ? std::max(width, block_.width) : width;
        const int grownHeight = held ? std::max(height, block_.height) : height;
        const bool grows = grownWidth != width || grownHeight != height;
        block_.Free(); // before asking for more: the old pixels are not needed any more
        if (!block_.Allocate(grownWidth, grownHeight, 4, allocator_, kFormatPlain) &&
            (!grows || !block_.Allocate(width, height, 4, allocator_, kFormatPlain))) {
            return false;
        }
    }
    return view->Wrap(block_.data, width, height, block_.rowBytes, 4, format);
}

} // namespace veltrane
