/*
 * Seeds the generator and draws reals by rejection.
 */
#include "platform/Random.h"

namespace conquest {

void Random::Seed(uint64_t seed) {
    state_ = 0;
    // The low bit keeps the increment odd, which the generator needs for its full period.
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    Next();
    draws_ = 0;
}

#if defined(__wasm__)
uint32_t Random::Redraw(uint32_t x, uint32_t span) { return RedrawTail(x, span); }
#endif

float Random::Range(float min, float max) {
    ++draws_;
    // 2^24 + 1 equally likely steps from 0 to 1, both ends included.
    constexpr uint32_t kSteps = (1u << 24) + 1;
    // Works out to 255 * 16777217 = 4278190335, so each step is hit by exactly 255 accepted
    // values.
    constexpr uint32_t limit = uint32_t((uint64_t(1) << 32) - ((uint64_t(1) << 32) % kSteps));
    uint32_t x;
    do x = Next();
    while (x >= limit);
    float t = float(x % kSteps) / float(1u << 24);
    return min + (max - min) * t;
}

}  // namespace conquest
