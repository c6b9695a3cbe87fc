// The effects a library offers. There is no count to ask for: effect i exists when
// CreateEffect(i) answers an object, and the table ends at the first null, as a host
// walks it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "veltrane/EffectLibrary.h"

namespace veltrane::host {

struct EffectEntry {
    int index = 0;
    std::string name; // display name, UTF-8
};

class EffectCatalog {
public:
    // Creates and releases each effect once to learn its name.
    explicit EffectCatalog(IEffectLibrary& library);

    const std::vector<EffectEntry>& entries() const { return entries_; }

    // By display name (loosely matched: "3d twist" finds "3D Twist") or by index. Throws
    // HostError for an effect the library does not offer.
    const EffectEntry& Find(std::string_view key) const;

private:
    std::vector<EffectEntry> entries_;
};

} // namespace veltrane::host
