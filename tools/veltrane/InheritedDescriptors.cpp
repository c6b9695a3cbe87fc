#include "InheritedDescriptors.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace veltrane::host {
namespace {

// Filled once in main before any thread starts, only read afterwards.
bool g_noted = false;
std::vector<int>& Inherited() {
    static std::vector<int> descriptors; // sorted
    return descriptors;
}

} // namespace

void NoteInheritedDescriptors() noexcept {
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) {
        return;
    }
    try {
        std::vector<int> found;
        const int own = dirfd(folder); // the listing's own descriptor was not inherited
        while (const dirent* entry = readdir(folder)) {
            char* end = nullptr;
            const long fd = std::strtol(entry->d_name, &end, 10);
            if (end != entry->d_name && *end == '\0' && fd >= 0 && fd != own) {
                found.push_back(static_cast<int>(fd));
            }
        }
        std::sort(found.begin(), found.end());
        Inherited() = std::move(found);
        g_noted = true;
    } catch (...) {
        // No memory for the list: every descriptor counts as inherited, as before.
    }
    closedir(folder);
}

bool DescriptorWasInherited(int fd) noexcept {
    if (!g_noted) {
        return true;
    }
    const std::vector<int>& inherited = Inherited();
    return std::binary_search(inherited.begin(), inherited.end(), fd);
}

} // namespace veltrane::host
