// The one seedable generator every rule draws from, in the order the rules state.
// Integers are uniform in [min, max); reals uniform in [min, max] with both ends reachable.
#pragma once

#include <cstdint>

namespace conquest {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    // [min, max); min when max <= min.
    int32_t Range(int32_t min, int32_t max);
    // [min, max], both ends reachable.
    float Range(float min, float max);

    uint64_t Draws() const { return draws_; }
    uint64_t State() const { return state_; }

private:
    uint32_t Next();
    uint64_t state_ = 0, inc_ = 0;
    uint64_t draws_ = 0;
};

}  // namespace conquest
