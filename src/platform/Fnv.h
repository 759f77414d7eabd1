// FNV-1a, 64 bits: the fingerprints hosts print to compare games across builds and hosts.
// Values are hashed as their bytes in memory, little-endian on every target we build for
// (x86-64, wasm32).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace conquest {

constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ull;

class Fnv1a {
public:
    explicit Fnv1a(uint64_t basis = kFnvOffsetBasis) : h_(basis) {}
    void Bytes(const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
    }
    template <typename T>
    void Value(T v) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        Bytes(b, sizeof b);
    }
    uint64_t Hash() const { return h_; }

private:
    uint64_t h_;
};

}  // namespace conquest
