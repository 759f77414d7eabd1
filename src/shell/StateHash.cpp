#include "shell/StateHash.h"

#include "world/GameScript.h"

namespace conquest {

static uint64_t Mix(uint64_t h, int32_t v) {
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) {
        h ^= (u >> (8 * i)) & 0xFFu;
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t StateHash(const GameScript& g) {
    uint64_t h = 14695981039346656037ull;
    for (int32_t r = 0; r < g.RegN; ++r) {
        h = Mix(h, g.ColorToNationID(g.RegionColor(r)));
        h = Mix(h, g.RegArmy[size_t(r)]);
    }
    return h;
}

}  // namespace conquest
