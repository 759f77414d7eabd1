// Map predicates the computer nations and the difficulty rules ask about. Each has its literal
// form (a scan of the map) and, over the derived indexes, a fast form with the same answers.
#include <algorithm>

#include "world/GameScript.h"

namespace conquest {

int32_t GameScript::AggresiveBySize(int32_t RegID) const {
    int32_t count = -1;
    if (UseIndexes() && derived.distinctColors) {
        // Exact when the tint is its nation's tint to the bit: then tint against tint is tint against colour.
        int32_t k = derived.owner[size_t(RegID)];
        if (k >= 0 && derived.exact[size_t(RegID)]) count = derived.regions[size_t(k)];
    }
    if (count < 0) {
        const Tint own = RegionTint(RegID);
        count = 0;
        for (int32_t r = 0; r < RegN; ++r)
            if (TintEquals(RegionTint(r), own)) ++count;
    }
    return count > 2 ? count : 2;
}

bool GameScript::IsPeaceFulNation(Color RegColor) const {
    if (UseIndexes() && derived.distinctColors) {
        int32_t k = derived.nationOf.Find(RegColor);
        if (k >= 0)
            return (RegColor == MyColor ? derived.foreignRegions[size_t(k)] : derived.foreignRivalRegions[size_t(k)]) == 0;
    }
    for (int32_t i = 0; i < RegN; ++i)
        if ((Rival[size_t(i)] || RegColor == MyColor) && RegNativeColor[size_t(i)] != RegColor && RegionIs(i, RegColor))
            return false;
    return true;
}

bool GameScript::AskIsRegionSafe(int32_t RegID) const {
    if (UseIndexes()) {
        if (derived.safeEmpireEmerging != empireEmerging || derived.safeEmpireColor != EmpireColor) {
            std::fill(derived.safe.begin(), derived.safe.end(), DerivedIndexes::kUnknown);
            derived.safeEmpireEmerging = empireEmerging;
            derived.safeEmpireColor = EmpireColor;
        }
        uint8_t& known = derived.safe[size_t(RegID)];
        if (known == DerivedIndexes::kUnknown)
            known = RegionSafeAfresh(RegID) ? DerivedIndexes::kSafe : DerivedIndexes::kUnsafe;
        return known == DerivedIndexes::kSafe;
    }
    for (int32_t i = 0; i < RegN; ++i)
        for (int32_t n : Territory[size_t(i)])
            if (n == RegID && !Friendly(i, RegID)) return false;
    return true;
}

bool GameScript::RegionSafeAfresh(int32_t RegID) const {
    const int32_t* it = derived.listedBy.data() + derived.listedByStart[size_t(RegID)];
    const int32_t* end = derived.listedBy.data() + derived.listedByStart[size_t(RegID) + 1];
    if (!empireEmerging && derived.exact[size_t(RegID)]) {
        // The common case in one tight loop: exact tints are equal when their bytes are.
        const Color own = derived.color[size_t(RegID)];
        for (; it != end; ++it)
            if (!(derived.exact[size_t(*it)] ? derived.color[size_t(*it)] == own : Friendly(*it, RegID))) return false;
        return true;
    }
    if (empireEmerging) {
        const Color E = EmpireColor;
        const bool own = TintIs(RegID, E);
        for (; it != end; ++it)
            if ((derived.exact[size_t(*it)] ? derived.color[size_t(*it)] == E : RegionIs(*it, E)) != own) return false;
        return true;
    }
    for (; it != end; ++it)
        if (!Friendly(*it, RegID)) return false;
    return true;
}

bool GameScript::IsRegionOutnumbered(int32_t RegID) const {
    // The region's own row: already a handful of entries, no index needed.
    const int64_t twice = 2 * int64_t(RegArmy[size_t(RegID)]);
    for (int32_t n : Territory[size_t(RegID)])
        if (!Friendly(n, RegID) && RegArmy[size_t(n)] > twice) return true;
    return false;
}

int32_t GameScript::RegionsOccupied(Color RegColor) const {
    if (UseIndexes() && derived.distinctColors) {
        int32_t k = derived.nationOf.Find(RegColor);
        if (k >= 0) return RegColor == MyColor ? derived.regions[size_t(k)] : derived.rivalRegions[size_t(k)];
    }
    int32_t count = 0;
    for (int32_t r = 0; r < RegN; ++r)
        if (RegionIs(r, RegColor) && (Rival[size_t(r)] || RegColor == MyColor)) ++count;
    return count;
}

bool GameScript::PlayerIsEmire() const { return empireEmerging && EmpireColor == MyColor; }

}  // namespace conquest
