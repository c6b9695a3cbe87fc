// The constant tables of every registered class, in factory order, for tests that sweep
// all of them.
#pragma once

#include <vector>

#include "effects/EffectRegistry.h"

namespace veltrane::test {

struct NamedTables {
    const char* className;
    const EffectTables* tables;
};

inline const std::vector<NamedTables> kAllEffectTables = [] {
    std::vector<NamedTables> all;
    for (const EffectEntry& entry : EffectRegistry()) {
        all.push_back({entry.description->className, &entry.description->tables});
    }
    return all;
}();

} // namespace veltrane::test
