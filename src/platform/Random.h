// The one seedable generator every rule draws from, in the order the rules state.
// Integers are uniform in [min, max); reals uniform in [min, max] with both ends reachable.
#pragma once

#include <cstdint>

namespace conquest {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    // [min, max); min when max <= min. Inline, so a constant span needs no division. In the
    // browser the rare redraw is out of line, so an inlined draw has no loop: its compiled code
    // pays a check on every pass of a loop and holds the loop's constants in registers around it.
    int32_t Range(int32_t min, int32_t max) {
        ++draws_;
        if (max <= min) {
            Next();  // a draw is a draw, whatever its range
            return min;
        }
        const uint32_t span = uint32_t(int64_t(max) - int64_t(min));
        uint32_t x = Next();
        if (x > ~span) [[unlikely]] x = Redraw(x, span);
        return int32_t(int64_t(min) + int64_t(x % span));
    }
    // [min, max], both ends reachable.
    float Range(float min, float max);

    uint64_t Draws() const { return draws_; }
    uint64_t State() const { return state_; }

private:
    // Rejection keeps a draw exactly uniform: values from 2^32 - (2^32 mod span) on are drawn
    // again. That tail is shorter than span, so the remainder is only needed near the top: past
    // ~span, where `x` is. Natively inlined, so a loop of draws keeps the state in registers.
#if defined(__wasm__)
    uint32_t Redraw(uint32_t x, uint32_t span);  // Random.cpp
#else
    [[gnu::always_inline]] uint32_t Redraw(uint32_t x, uint32_t span) { return RedrawTail(x, span); }
#endif
    uint32_t RedrawTail(uint32_t x, uint32_t span) {
        for (;;) {
            const uint32_t tail = (0u - span) % span;  // 2^32 mod span
            if (tail == 0 || x < 0u - tail) return x;
            x = Next();
            if (x <= ~span) return x;
        }
    }
    // PCG32 (XSH RR): small, fast and the same on every target.
    uint32_t Next() {
        uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = uint32_t(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }
    uint64_t state_ = 0, inc_ = 0;
    uint64_t draws_ = 0;
};

}  // namespace conquest
