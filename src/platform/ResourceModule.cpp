/*
 * Keeps each loaded resource module as a heap object in one process-wide list guarded by a mutex,
 * and uses that object's address as its handle. LoadLibraryA reads and checks the whole file
 * before listing it, and lookups find the handle in the list under the same lock. FreeLibrary
 * destroys the module, so spans taken from it stay valid only until then.
 */
#include "platform/ResourceModule.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/GdiObjects.h"
#include "platform/ResourceFormat.h"

namespace veltrane::platform {

namespace {

// Far above our own module's size; a bigger file is not one of ours.
constexpr std::streamoff kMaxModuleSize = 16 << 20;

class ResourceModule {
public:
    explicit ResourceModule(std::vector<ResourceEntry> entries) : entries_(std::move(entries)) {}

    // The search is linear, and when a (type, id) pair repeats, the first in file order wins. The
    // span points into the stored entry's bytes.
    std::span<const uint8_t> Find(uint32_t type, uint32_t id) const {
        for (const ResourceEntry& entry : entries_) {
            if (entry.type == type && entry.id == id) {
                return entry.data;
            }
        }
        return {};
    }

private:
    std::vector<ResourceEntry> entries_;
};

std::mutex g_modulesLock;
std::vector<std::unique_ptr<ResourceModule>>& Modules() {
    static std::vector<std::unique_ptr<ResourceModule>> modules;
    return modules;
}

// A handle becomes a module only while it is still in the list, so a freed or foreign handle
// yields null instead of being dereferenced.
const ResourceModule* FromHandle(HINSTANCE module) {
    std::lock_guard<std::mutex> lock(g_modulesLock);
    for (const auto& loaded : Modules()) {
        if (loaded.get() == module) {
            return loaded.get();
        }
    }
    return nullptr;
}

} // namespace

HMODULE LoadLibraryA(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    try {
        std::ifstream in(path, std::ios::binary);
        // The size is measured first, so an oversized file is refused before any of it is read
        // into memory.
        if (!in || !in.seekg(0, std::ios::end) || in.tellg() > kMaxModuleSize) {
            return nullptr;
        }
        // Rewinds after the size check so that the copy below reads the file from its first byte.
        in.seekg(0);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        if (in.bad()) {
            return nullptr;
        }
        // A damaged or foreign file makes ReadResourceFile answer nothing, so no partial module is
        // ever listed.
        auto entries = ReadResourceFile(bytes);
        if (!entries) {
            return nullptr;
        }
        auto module = std::make_unique<ResourceModule>(std::move(*entries));
        ResourceModule* handle = module.get();
        // The lock covers only the push; reading and parsing run without it.
        std::lock_guard<std::mutex> lock(g_modulesLock);
        Modules().push_back(std::move(module));
        return handle;
    } catch (const std::exception&) {
        return nullptr;
    }
}

BOOL FreeLibrary(HMODULE module) {
    std::lock_guard<std::mutex> lock(g_modulesLock);
    auto& modules = Modules();
    for (auto it = modules.begin(); it != modules.end(); ++it) {
        if (it->get() == module) {
            modules.erase(it);
            return TRUE_;
        }
    }
    return FALSE_;
}

std::span<const uint8_t> FindResourceData(HINSTANCE module, uint32_t type, uint32_t id) {
    const ResourceModule* loaded = FromHandle(module);
    return loaded != nullptr ? loaded->Find(type, id) : std::span<const uint8_t>{};
}

HBITMAP LoadBitmapA(HINSTANCE module, const char* name) {
    // Only numeric ids are accepted, and the id is the pointer's value itself, so a string name is
    // refused.
    if (name == nullptr || !IS_INTRESOURCE(name)) {
        return nullptr;
    }
    const auto id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
    const std::span<const uint8_t> data = FindResourceData(module, kResourceBitmap, id);
    if (data.empty()) {
        return nullptr;
    }
    try {
        const std::optional<DibPixels> pixels = DecodeDib(data);
        if (!pixels) {
            return nullptr;
        }
        HBITMAP bitmap = NewBitmap(pixels->width, pixels->height);
        if (bitmap != nullptr) {
            std::memcpy(bitmap->pixels.data(), pixels->bgra.data(), pixels->bgra.size());
        }
        return bitmap;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace veltrane::platform
