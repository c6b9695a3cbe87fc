/*
 * Copies the platform's file name for a module into a caller's buffer.
 */
#include "platform/ModuleFile.h"

#include <algorithm>
#include <cstring>

#include "platform/Platform.h"

namespace veltrane::platform {

DWORD GetModuleFileNameA(HMODULE module, char* name, DWORD size) {
    if (name == nullptr || size == 0) {
        return 0;
    }
    const char* file = ModuleFileName(module);
    // The name is cut to size - 1 so the terminator always fits; a size of 0 answers 0.
    const size_t length = std::min<size_t>(std::strlen(file), size - 1);
    std::memcpy(name, file, length);
    name[length] = '\0';
    return static_cast<DWORD>(length);
}

} // namespace veltrane::platform
