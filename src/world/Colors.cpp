// Ownership queries: who holds a colour, who is the player's ally, who borders whom.
#include "world/GameScript.h"

namespace conquest {

// Every tint write passes here, so the derived indexes follow ownership.
void GameScript::SetRegionTint(int32_t r, Tint t) {
    RegionImage[size_t(r)]->SetTint(t);
    NoteTintChanged(r);
}

int32_t GameScript::ColorToNationID(Color targetColor) const {
    if (UseIndexes() && derived.distinctColors) return derived.nationOf.Find(targetColor);
    for (int32_t i = 0; i < kNationCount; ++i)
        if (NationsColors[size_t(i)] == targetColor) return i;
    return kNoNation;
}

bool GameScript::IsAlly(Color fromRegionColor, Color toRegionColor) const {
    if (toRegionColor != MyColor) return false;
    for (const Color& slot : myAllies)
        if (slot == fromRegionColor) return true;
    return false;
}

bool GameScript::IsNeighbour(int32_t initReg, int32_t targetReg) const {
    for (int32_t n : Territory[size_t(initReg)])
        if (n == targetReg) return true;
    return false;
}

}  // namespace conquest
