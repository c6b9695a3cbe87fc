#include "services/PluginServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "services/RegistryStrings.h"

namespace veltrane {

using namespace platform;

constinit PluginServices g_pluginServices;

PluginServices* GetPluginServices() {
    return &g_pluginServices;
}

namespace {

// Copies at most size - 1 characters and always terminates; null copies as "".
void CopyText(char* to, size_t size, const char* from) {
    if (size == 0) {
        return;
    }
    const char* text = from != nullptr ? from : "";
    const size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(to, text, length);
    to[length] = '\0';
}

// Libraries may be created on several host threads at once; only one of them sets the
// object up.
std::mutex g_initializeLock;

} // namespace

void CutToDirectory(char* fileName) {
    for (size_t i = std::strlen(fileName); i-- > 1;) {
        if (fileName[i] == '/' || fileName[i] == '\\') {
            fileName[i + 1] = '\0';
            return;
        }
    }
}

HRESULT PluginServices::QueryInterface(const IID&, void**) noexcept {
    return E_FAIL;
}

bool PluginServices::Initialize(HINSTANCE module, const char* helpFileName, const char* title,
                                float productVersion) noexcept {
    std::lock_guard<std::mutex> lock(g_initializeLock);
    if (initialized_) {
        return false;
    }
    initialized_ = true;
    moduleHandle = module;

    // A file name longer than the field would be cut inside some folder's name, and its
    // "directory" would be another folder: such a module's folder stays unknown, and
    // nothing is looked for beside it. So it does when the call fails (0), which leaves
    // the buffer unwritten.
    char fileName[kPathSize + 1];
    const DWORD length = GetModuleFileNameA(module, fileName, sizeof fileName);
    if (length != 0 && length < kPathSize) {
        CopyText(moduleDirectory, sizeof moduleDirectory, fileName);
        CutToDirectory(moduleDirectory);
    }
    // The process's current directory is left alone: it belongs to the host, whose
    // relative paths would otherwise land in the module's folder. Everything below is
    // found by its full path.

    resourceModule = nullptr;
    if (moduleDirectory[0] != '\0') {
        char resourcePath[kPathSize + 16];
        std::snprintf(resourcePath, sizeof resourcePath, "%s%s", moduleDirectory,
                      kResourceModuleName);
        resourceModule = LoadLibraryA(resourcePath);
    }
    linkBitmap = resourceModule != nullptr
                     ? LoadBitmapA(resourceModule, MAKEINTRESOURCEA(kLinkBitmapId))
                     : nullptr;

    knobsDragVertical = false;
    char keyPath[64];
    std::snprintf(keyPath, sizeof keyPath, "Software\\Quorvel\\%s", kPreferenceSubkey);
    char text[kRegistryTextSize];
    if (ReadRegistryString(keyPath, kKnobsDragVerticalValue, text)) {
        knobsDragVertical = text[0] == 'y';
    }

    // The window extra bytes hold the button's record: a whole pointer, 8 bytes where
    // pointers are.
    WNDCLASSA buttonClass{};
    buttonClass.style = CS_HREDRAW | CS_VREDRAW;
    buttonClass.lpfnWndProc = BitButtonWndProc;
    buttonClass.cbClsExtra = 0;
    buttonClass.cbWndExtra = sizeof(BitButtonState*);
    buttonClass.hInstance = resourceModule;
    buttonClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    buttonClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    buttonClass.lpszClassName = kBitButtonClass;
    buttonClass_ = RegisterClassA(&buttonClass);

    CopyText(helpFile, sizeof helpFile, helpFileName);
    CopyText(productTitle, sizeof productTitle, title);
    version = productVersion;
    return true;
}

void PluginServices::Unload() noexcept {
    if (buttonClass_ != 0) {
        UnregisterClassA(kBitButtonClass, resourceModule);
        buttonClass_ = 0;
    }
    if (linkBitmap != nullptr) {
        DeleteObject(linkBitmap);
        linkBitmap = nullptr;
    }
    if (resourceModule != nullptr) {
        FreeLibrary(resourceModule);
        resourceModule = nullptr;
    }
}

int PluginServices::OpenHelp(HWND owner, int topic) noexcept {
    char path[kPathSize];
    const int length = std::snprintf(path, sizeof path, "%s%s", moduleDirectory, helpFile);
    // A path cut to fit would name some other file, and one without the module's folder a
    // file of the current directory; nothing is opened instead.
    if (moduleDirectory[0] == '\0' || length < 0 || length >= kPathSize) {
        return 0;
    }
    HWND viewer = HtmlHelpA(owner, path, HH_HELP_CONTEXT, static_cast<UINT_PTR>(topic));
    return static_cast<int>(reinterpret_cast<intptr_t>(viewer));
}

} // namespace veltrane
