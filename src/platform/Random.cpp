#include "platform/Random.h"

namespace conquest {

// PCG32 (XSH RR): small, fast and the same on every target.
void Random::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    Next();
    draws_ = 0;
}

uint32_t Random::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

int32_t Random::Range(int32_t min, int32_t max) {
    ++draws_;
    if (max <= min) {
        Next();  // a draw is a draw, whatever its range
        return min;
    }
    const uint32_t span = uint32_t(int64_t(max) - int64_t(min));
    // Rejection keeps the draw exactly uniform: values from 2^32 - (2^32 mod span) on are drawn
    // again. That tail is shorter than span, so the remainder is only needed near the top.
    uint32_t x;
    for (;;) {
        x = Next();
        if (x <= ~span) break;
        const uint32_t tail = (0u - span) % span;  // 2^32 mod span
        if (tail == 0 || x < 0u - tail) break;
    }
    return int32_t(int64_t(min) + int64_t(x % span));
}

float Random::Range(float min, float max) {
    ++draws_;
    // 2^24 + 1 equally likely steps from 0 to 1, both ends included.
    constexpr uint32_t kSteps = (1u << 24) + 1;
    constexpr uint32_t limit = uint32_t((uint64_t(1) << 32) - ((uint64_t(1) << 32) % kSteps));
    uint32_t x;
    do x = Next();
    while (x >= limit);
    float t = float(x % kSteps) / float(1u << 24);
    return min + (max - min) * t;
}

}  // namespace conquest
