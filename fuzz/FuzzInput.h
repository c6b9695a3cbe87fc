// Reads a fuzzer's input as a stream of small decisions. Past the end every read answers
// zero, so a short input is still a complete case (the smallest sizes, default values).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace veltrane::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t Byte() { return offset_ < size_ ? data_[offset_++] : 0; }

    uint16_t U16() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }

    uint32_t U32() { return static_cast<uint32_t>(U16()) | (static_cast<uint32_t>(U16()) << 16); }

    uint64_t U64() { return static_cast<uint64_t>(U32()) | (static_cast<uint64_t>(U32()) << 32); }

    // A value in lo..hi inclusive (hi - lo below 2^16).
    int Range(int lo, int hi) { return lo + static_cast<int>(U16() % (hi - lo + 1)); }

    bool Flag() { return (Byte() & 1) != 0; }

    // Any 64-bit pattern as a double: NaNs, infinities and denormals included.
    double RawDouble() {
        const uint64_t bits = U64();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    size_t Remaining() const { return size_ - offset_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
};

} // namespace veltrane::fuzz
