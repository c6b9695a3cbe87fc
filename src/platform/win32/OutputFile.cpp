// Windows: the output's node decides how it is written (OutputFile.h). Only this file and
// OutputFile.h meet here, so the system's header can be included directly.
#include "platform/OutputFile.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <string>

#include "platform/DeviceNames.h"

namespace veltrane::platform {

namespace {

bool WriteAll(HANDLE file, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!::WriteFile(file, bytes, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

bool WriteAndClose(HANDLE file, const void* data, size_t size) {
    const bool written = WriteAll(file, data, size);
    const DWORD error = ::GetLastError();
    const bool closed = ::CloseHandle(file) != 0;
    if (!written) {
        ::SetLastError(error);
    }
    return written && closed;
}

// A device (NUL, CON, a port) or a pipe is opened as it is and written into.
bool WriteIntoDevice(const char* path, const void* data, size_t size) {
    const HANDLE file = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file != INVALID_HANDLE_VALUE && WriteAndClose(file, data, size);
}

// "\\.\pipe\name", "\\.\COM10": the device namespace holds no files.
bool IsDevicePath(const std::string& path) {
    return path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0;
}

// The file a symbolic link (or junction on the way) finally leads to, as the system resolves
// it; the path itself for anything else.
std::string FinalTarget(const char* path, DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return path;
    }
    const HANDLE file =
        ::CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    char resolved[MAX_PATH * 4] = {};
    const DWORD length =
        ::GetFinalPathNameByHandleA(file, resolved, sizeof resolved, FILE_NAME_NORMALIZED);
    ::CloseHandle(file);
    return length > 0 && length < sizeof resolved ? std::string(resolved, length) : std::string();
}

// Complete or untouched: a fresh hidden file beside the target, moved over it once written.
bool ReplaceRegularFile(const std::string& target, const void* data, size_t size) {
    static std::atomic<unsigned> counter{0};
    const size_t slash = target.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = folder + "." + name + ".part" +
                                      std::to_string(::GetCurrentProcessId()) + "-" +
                                      std::to_string(counter++);
        const HANDLE file = ::CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS) {
                continue;
            }
            return false;
        }
        if (WriteAndClose(file, data, size) &&
            ::MoveFileExA(temporary.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        const DWORD error = ::GetLastError();
        ::DeleteFileA(temporary.c_str());
        ::SetLastError(error);
        return false;
    }
    return false;
}

} // namespace

bool WriteOutputFile(const char* path, const void* data, size_t size) noexcept {
    try {
        if (path == nullptr || path[0] == '\0') {
            return false;
        }
        // A reserved name opens the device in every folder: never a file to rename over.
        if (IsReservedDeviceName(path) || IsDevicePath(path)) {
            return WriteIntoDevice(path, data, size);
        }
        const DWORD attributes = ::GetFileAttributesA(path);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            return ReplaceRegularFile(path, data, size); // a new file
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            ::SetLastError(ERROR_DIRECTORY);
            return false;
        }
        // A read-only file is not ours to replace, as with copy's own refusal.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            ::SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        const std::string target = FinalTarget(path, attributes);
        return !target.empty() && ReplaceRegularFile(target, data, size);
    } catch (...) {
        return false;
    }
}

} // namespace veltrane::platform
