// Map predicates the computer nations and the difficulty rules ask about.
#include "world/GameScript.h"

namespace conquest {

int32_t GameScript::RegionsOccupied(Color RegColor) const {
    int32_t count = 0;
    for (int32_t r = 0; r < RegN; ++r)
        if (RegionIs(r, RegColor)) ++count;
    return count;
}

}  // namespace conquest
