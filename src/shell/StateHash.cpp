/*
 * Hashes owner and troops region by region; changing the order or the integer widths changes every
 * fingerprint.
 */
#include "shell/StateHash.h"

#include "platform/Fnv.h"
#include "world/GameScript.h"

namespace conquest {

uint64_t StateHash(const GameScript& g) {
    Fnv1a f;
    for (int32_t r = 0; r < g.RegN; ++r) {
        f.Value(int32_t(g.ColorToNationID(g.RegionColor(r))));
        f.Value(int32_t(g.RegArmy[size_t(r)]));
    }
    return f.Hash();
}

}  // namespace conquest
