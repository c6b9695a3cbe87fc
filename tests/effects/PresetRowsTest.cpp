// Every preset of a class is its own setting: two presets share a row only when they are
// one name offered twice (3D Comb's "Pastels Right").
#include <gtest/gtest.h>

#include "effects/EffectRegistry.h"

namespace veltrane {
namespace {

bool SameRow(const EffectTables& tables, int p, int q) {
    for (int k = 0; k < tables.ParamCount(); ++k) {
        ParamValue a{};
        ParamValue b{};
        tables.GetPresetValue(p, k, &a);
        tables.GetPresetValue(q, k, &b);
        if (a.words[0] != b.words[0] || a.words[1] != b.words[1]) {
            return false;
        }
    }
    return true;
}

TEST(PresetRows, NoTwoPresetsOfAClassShareARowUnlessTheyShareTheName) {
    for (const EffectEntry& entry : EffectRegistry()) {
        const EffectTables& tables = entry.description->tables;
        for (int p = 0; p < tables.PresetCount(); ++p) {
            for (int q = p + 1; q < tables.PresetCount(); ++q) {
                if (SameRow(tables, p, q)) {
                    EXPECT_STREQ(tables.GetPresetName(p), tables.GetPresetName(q))
                        << entry.description->displayName << ": presets " << p << " and " << q;
                }
            }
        }
    }
}

} // namespace
} // namespace veltrane
