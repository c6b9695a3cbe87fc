#include "HostSide.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace veltrane::test {
namespace {

constexpr const char* kHostClass = "VeltraneTestHost";

HWND Window(void* window) {
    return static_cast<HWND>(window);
}

} // namespace

HostWindow::HostWindow(const char* caption) {
    WNDCLASSA hostClass{};
    hostClass.lpfnWndProc = DefWindowProcA;
    hostClass.hInstance = GetModuleHandleA(nullptr);
    hostClass.lpszClassName = kHostClass;
    RegisterClassA(&hostClass); // already there for a second host: fine
    HWND window = CreateWindowExA(0, kHostClass, caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                  320, 200, nullptr, nullptr, hostClass.hInstance, nullptr);
    if (window != nullptr) {
        SetForegroundWindow(window);
        UpdateWindow(window);
    }
    window_ = window;
}

HostWindow::~HostWindow() {
    if (window_ != nullptr) {
        DestroyWindow(Window(window_));
    }
}

void* ForegroundWindow() {
    return GetForegroundWindow();
}

void* WindowOwner(void* window) {
    return GetWindow(Window(window), GW_OWNER);
}

bool WindowEnabled(void* window) {
    return IsWindowEnabled(Window(window)) != 0;
}

bool ProgramHasDialog(int id) {
    return FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5)) != nullptr;
}

size_t ModuleImageSize(void* module) {
    const auto* base = static_cast<const unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return headers->OptionalHeader.SizeOfImage;
}

bool ModuleLoaded(const char* path) {
    return GetModuleHandleA(path) != nullptr;
}

void* ReserveRange(void* base, size_t size) {
    return VirtualAlloc(base, size, MEM_RESERVE, PAGE_NOACCESS);
}

void ReleaseRange(void* reservation) {
    if (reservation != nullptr) {
        VirtualFree(reservation, 0, MEM_RELEASE);
    }
}

} // namespace veltrane::test
