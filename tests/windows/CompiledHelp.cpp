#include "CompiledHelp.h"

#include "HostSide.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h first: the COM header needs its types.
#include <objbase.h>

#include <algorithm>
#include <cstring>

namespace veltrane::test {

// The InfoTech storage's factory interface; mingw's headers do not declare it. Its slots,
// in order after IUnknown's: StgCreateDocfile, StgCreateDocfileOnILockBytes,
// StgIsStorageFile, StgIsStorageILockBytes, StgOpenStorage (only the last is called).
// Declared outside the anonymous namespace: a type of internal linkage with no
// implementation in sight lets the optimiser take its calls for unreachable.
struct IITStorage : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE StgCreateDocfile(const WCHAR*, DWORD, DWORD, IStorage**) = 0;
    virtual HRESULT STDMETHODCALLTYPE StgCreateDocfileOnILockBytes(ILockBytes*, DWORD, DWORD,
                                                                   IStorage**) = 0;
    virtual HRESULT STDMETHODCALLTYPE StgIsStorageFile(const WCHAR*) = 0;
    virtual HRESULT STDMETHODCALLTYPE StgIsStorageILockBytes(ILockBytes*) = 0;
    virtual HRESULT STDMETHODCALLTYPE StgOpenStorage(const WCHAR*, IStorage*, DWORD, SNB, DWORD,
                                                     IStorage**) = 0;
};

namespace {

// {5D02926A-212E-11D0-9DF9-00A0C922E6EC} and {88CC31DE-27AB-11D0-9DF9-00A0C922E6EC}.
constexpr CLSID kStorageClass = {
    0x5d02926a, 0x212e, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};
constexpr IID kStorageInterface = {
    0x88cc31de, 0x27ab, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};

uint32_t Word(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

} // namespace

CompiledHelp::CompiledHelp(const std::string& file) {
    comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    IITStorage* factory = nullptr;
    if (FAILED(CoCreateInstance(kStorageClass, nullptr, CLSCTX_INPROC_SERVER, kStorageInterface,
                                reinterpret_cast<void**>(&factory)))) {
        return;
    }
    IStorage* storage = nullptr;
    if (SUCCEEDED(factory->StgOpenStorage(Utf16(file).c_str(), nullptr,
                                          STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                                          &storage))) {
        storage_ = storage;
    }
    factory->Release();
}

CompiledHelp::~CompiledHelp() {
    if (storage_ != nullptr) {
        static_cast<IStorage*>(storage_)->Release();
    }
    if (comStarted_) {
        CoUninitialize();
    }
}

std::optional<std::string> CompiledHelp::Read(const std::string& name) const {
    IStream* stream = nullptr;
    if (storage_ == nullptr || FAILED(static_cast<IStorage*>(storage_)->OpenStream(
                                   Utf16(name).c_str(), nullptr, STGM_READ, 0, &stream))) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0) {
        bytes.append(buffer, read);
    }
    stream->Release();
    return bytes;
}

std::string CompiledHelp::TopicPage(uint32_t topic) const {
    // #IVB: the byte count of the pairs that follow, then (topic, offset into #STRINGS)
    // pairs; #STRINGS: NUL-terminated texts.
    const std::optional<std::string> map = Read("/#IVB");
    const std::optional<std::string> strings = Read("/#STRINGS");
    if (!map || !strings || map->size() < 4) {
        return "";
    }
    const size_t end = std::min<size_t>(map->size(), 4 + size_t(Word(*map, 0)));
    for (size_t at = 4; at + 8 <= end; at += 8) {
        const uint32_t offset = Word(*map, at + 4);
        if (Word(*map, at) == topic && offset < strings->size()) {
            return strings->c_str() + offset;
        }
    }
    return "";
}

} // namespace veltrane::test
