/*
 * Lists a module's effects by creating each one in index order, and finds an entry by a loosely
 * matched name or else by index. Each effect's reference is released as soon as its name has been
 * read.
 */
#include "EffectCatalog.h"

#include "ComRef.h"
#include "Gb2312.h"
#include "HostError.h"
#include "TextMatch.h"

namespace veltrane::host {
namespace {

// A table that never ends is a broken module, not a long list.
constexpr int kMaxEffects = 1000;

} // namespace

EffectCatalog::EffectCatalog(IEffectLibrary& library) {
    for (int index = 0; index < kMaxEffects; ++index) {
        // The effect is created only to read its name. ComRef releases it at the end of each pass,
        // and also when a name conversion throws.
        ComRef<IVideoEffect> effect(library.CreateEffect(index));
        if (!effect) {
            break;
        }
        const char* name = effect->GetName();
        // An effect without a name is kept with an empty one, so indexes stay in step with the
        // table.
        entries_.push_back({index, name != nullptr ? Gb2312ToUtf8(name) : std::string()});
    }
}

const EffectEntry& EffectCatalog::Find(std::string_view key) const {
    for (const EffectEntry& entry : entries_) {
        if (LooselyEqual(entry.name, key)) {
            return entry;
        }
    }
    // Names are tried before indexes, so a display name that reads as a number finds that effect,
    // not the effect at that index.
    if (const std::optional<int> index = ParseIndex(key)) {
        for (const EffectEntry& entry : entries_) {
            if (entry.index == *index) {
                return entry;
            }
        }
    }
    if (entries_.empty()) {
        throw HostError("unknown effect " + Quoted(key) + ": the module offers no effects");
    }
    const size_t count = entries_.size();
    throw HostError("unknown effect " + Quoted(key) + " (veltrane list shows the " +
                    std::to_string(count) + (count == 1 ? " effect)" : " effects)"));
}

} // namespace veltrane::host
