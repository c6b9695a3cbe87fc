/*
 * Asks the host once per frame for each parameter in the description's read order, keeps the
 * answers in a fixed array, and serves them by index.
 */
#include "effects/FrameParams.h"

#include <cstddef>

namespace veltrane {

FrameParams::FrameParams(IRenderHost* host, const EffectDescription& description) {
    for (const int index : description.readOrder) {
        const auto slot = static_cast<std::size_t>(index);
        if (slot >= values_.size() || index >= description.tables.ParamCount()) {
            continue; // MakeReadOrder keeps every class's order inside its tables
        }
        ParamValue value{};
        host->GetParam(index, &value, description.tables.params[slot].type);
        values_[slot] = value;
    }
}

ParamValue FrameParams::At(int index) const {
    const auto slot = static_cast<std::size_t>(index);
    // Casting to size_t turns a negative index into a huge slot, so the one comparison rejects
    // both ends and answers zeros.
    return slot < values_.size() ? values_[slot] : ParamValue{};
}

} // namespace veltrane
