/*
 * Hands out views into one reusable pixel block. Take sizes the block and drops any kept record,
 * Keep records what a face left there, and Find reuses the block when the next face matches that
 * record.
 */
#include "render3d/FaceScratch.h"

#include <algorithm>

namespace veltrane {

bool FaceScratch::Take(int width, int height, int format, ImageBuffer* view) {
    holdsKept_ = false;
    if (width < 1 || height < 1) {
        return false;
    }
    const bool held = block_.data != nullptr;
    if (!held || width > block_.width || height > block_.height) {
        const int grownWidth = held ? std::max(width, block_.width) : width;
        const int grownHeight = held ? std::max(height, block_.height) : height;
        // The grown size differs from the request, so a retry with the request alone is worth
        // making: with a 100x50 block, a request for 80x60 first asks for 100x60, then for 80x60.
        const bool grows = grownWidth != width || grownHeight != height;
        block_.Free(); // before asking for more: the old pixels are not needed any more
        if (!block_.Allocate(grownWidth, grownHeight, 4, allocator_, kFormatPlain) &&
            (!grows || !block_.Allocate(width, height, 4, allocator_, kFormatPlain))) {
            return false;
        }
    }
    return view->Wrap(block_.data, width, height, block_.rowBytes, 4, format);
}

bool FaceScratch::Find(const DarkenedPicture& picture, ImageBuffer* view) {
    if (!holdsKept_ || !(picture == kept_) || block_.data == nullptr) {
        return false;
    }
    return view->Wrap(block_.data, picture.width, picture.height, block_.rowBytes, 4,
                      picture.format);
}

void FaceScratch::Keep(const DarkenedPicture& picture) {
    kept_ = picture;
    holdsKept_ = block_.data != nullptr;
}

} // namespace veltrane
