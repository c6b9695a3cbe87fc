/*
 * Wraps each effect the module creates in a CountingEffect that forwards every call to it and
 * raises the library's alive counter on construction and lowers it on destruction, so tests can
 * check that every effect was released. CreateEffect returns null without asking the module while
 * effectsCreatable is false, and counts in created only the effects the module made. The library
 * holds one module reference, taken in the constructor and released in the destructor.
 */
#include "presets/CountingLibrary.h"

#include <atomic>

#include "plugin/D3DVeltrane.h"

namespace veltrane::test {

namespace {

// Forwards to a module effect and tells the library when the last reference goes.
class CountingEffect : public IVideoEffect {
public:
    // alive_ refers to the library's counter, so the library must outlive every effect it created.
    CountingEffect(IVideoEffect* inner, int& alive) : inner_(inner), alive_(alive) { ++alive_; }
    ~CountingEffect() override {
        // The wrapped effect is released first, then the library is told this wrapper is gone.
        inner_->Release();
        --alive_;
    }

    HRESULT QueryInterface(const IID& iid, void** out) noexcept override {
        return inner_->QueryInterface(iid, out);
    }
    ULONG AddRef() noexcept override { return static_cast<ULONG>(++count_); }
    ULONG Release() noexcept override {
        // The count starts at 1 for the creator, so the creator's Release deletes the wrapper
        // unless AddRef was called.
        const int remaining = --count_;
        if (remaining == 0) {
            delete this;
        }
        return static_cast<ULONG>(remaining);
    }
    const char* GetName() noexcept override { return inner_->GetName(); }
    int32_t GetFlags() noexcept override { return inner_->GetFlags(); }
    bool GetParamInfo(int index, ParamInfo* out) noexcept override {
        return inner_->GetParamInfo(index, out);
    }
    bool Render(IRenderHost* host, const FrameDesc* a, const FrameDesc* b, FrameDesc* d,
                const RenderInfo* info) noexcept override {
        return inner_->Render(host, a, b, d, info);
    }
    const char* GetPresetName(int preset) noexcept override {
        return inner_->GetPresetName(preset);
    }
    bool GetPresetValue(int preset, int param, ParamValue* out) noexcept override {
        return inner_->GetPresetValue(preset, param, out);
    }

private:
    IVideoEffect* inner_;
    int& alive_;
    std::atomic<int> count_{1};
};

} // namespace

CountingLibrary::CountingLibrary() : module_(new D3DVeltrane()) {
}

CountingLibrary::~CountingLibrary() {
    module_->Release();
}

IVideoEffect* CountingLibrary::CreateEffect(int index) noexcept {
    if (!effectsCreatable) {
        return nullptr;
    }
    IVideoEffect* inner = module_->CreateEffect(index);
    if (inner == nullptr) {
        return nullptr;
    }
    ++created;
    return new CountingEffect(inner, alive);
}

} // namespace veltrane::test
