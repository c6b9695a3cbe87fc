// Post-effects: image filters that work in place on one image. The renderer runs its list
// of them over every face's scratch image before the face is warped; an effect may also
// run one directly over copies of its clips.
#pragma once

namespace veltrane {

struct ImageBuffer;

// Abstract base without data. Apply stands first in the table, the deleting destructor
// after it, and a renderer that owns a post-effect deletes it through this base.
class PREffect {
public:
    // Changes `image` in place; no result.
    virtual void Apply(ImageBuffer* image) = 0;
    virtual ~PREffect() = default;

protected:
    PREffect() = default;
    PREffect(const PREffect&) = default;
    PREffect& operator=(const PREffect&) = default;
};

} // namespace veltrane
