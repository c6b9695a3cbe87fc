// Owns one reference to a counted boundary object and releases it when it goes away, so a
// thrown HostError never leaks an effect or the library.
#pragma once

#include <utility>

namespace veltrane::host {

template <class T> class ComRef {
public:
    ComRef() = default;
    // Adopts the reference the caller received from a factory; it is not added to.
    explicit ComRef(T* object) : object_(object) {}
    ~ComRef() { Reset(); }

    ComRef(ComRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComRef& operator=(ComRef&& other) noexcept {
        if (this != &other) {
            Reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    void Reset() {
        if (object_ != nullptr) {
            std::exchange(object_, nullptr)->Release();
        }
    }

private:
    T* object_ = nullptr;
};

} // namespace veltrane::host
