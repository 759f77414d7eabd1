// After the computer nations' attacks: help requests lapse, an emerging empire is named,
// regions rise up, the player's allies may leave, and strongholds are built and razed.
#include <algorithm>

#include "world/GameScript.h"

namespace conquest {

void GameScript::CleanUpNeedHelp() {
    std::fill(countMine.begin(), countMine.end(), 0);
    // Every row k that lists a Rival region j counts j once per listing when the two are friendly.
    for (int32_t j = 0; j < RegN; ++j) {
        if (UseIndexes()) {
            if (!derived.rival[size_t(j)]) continue;  // Rival as FindRivals last noted it, in bytes
            // Friendly(j, k) with what depends on j alone read once: the counts are written
            // between the reads, and a compiler must assume they may change the bytes.
            const bool emerging = empireEmerging, exactJ = derived.exact[size_t(j)];
            const Color colorJ = derived.color[size_t(j)];
            const bool empireJ = emerging && TintIs(j, EmpireColor);
            const int32_t* listed = derived.listedBy.data();
            const uint8_t* exact = derived.exact.data();
            const Color* color = derived.color.data();
            int32_t* count = countMine.data();
            for (int32_t e = derived.listedByStart[size_t(j)]; e < derived.listedByStart[size_t(j) + 1]; ++e) {
                const int32_t k = listed[e];
                if (k == j) continue;
                const bool friendly = emerging ? TintIs(k, EmpireColor) == empireJ
                                      : exactJ && exact[k] ? colorJ == color[k]
                                                           : SameTintByReals(j, k);
                if (friendly) ++count[k];
            }
            continue;
        }
        if (!Rival[size_t(j)]) continue;
        for (int32_t k = 0; k < RegN; ++k) {
            if (k == j) continue;
            for (int32_t n : Territory[size_t(k)])
                if (n == j && Friendly(j, k)) ++countMine[size_t(k)];
        }
    }
    for (int32_t k = 0; k < RegN; ++k)
        if (countMine[size_t(k)] == int32_t(Territory[size_t(k)].size())) RegNeedHelp[size_t(k)] = false;
}

void GameScript::DetectEmergingEmpire() {
    const EmpireNote before = events.EmpireBefore(*this);
    empireEmerging = false;
    const int32_t half = int32_t(float(RegN) * 0.5f);
    for (int32_t i = 0; i < kNationCount; ++i) {
        const Color c = NationsColors[size_t(i)];
        int32_t count = 0;
        if (UseIndexes() && derived.distinctColors) {
            count = derived.regions[size_t(i)];
        } else {
            for (int32_t r = 0; r < RegN; ++r)
                if (RegionIs(r, c)) ++count;
        }
        if (count > half) {
            empireEmerging = true;
            EmpireColor = c;
        }
    }
    events.EmpireAfter(*this, before);
}

void GameScript::Uprising() {
    for (int32_t i = 0; i < RegN; ++i) {
        if (random.Range(0, RegN * 10) != 1 || RegStronghold[size_t(i)]) continue;
        events.NoteUprising(*this, i);
        PaintRegion(i, RegNativeColor[size_t(i)]);
        RegArmy[size_t(i)] /= 2;
    }
}

void GameScript::ConsiderBreakingAlliance() {
    if (!PlayerIsEmire()) {
        for (Color& slot : myAllies) {
            if (slot == NullColor) continue;
            const int32_t a = RegionsOccupied(slot);
            if (a < 1) continue;
            const float B = float(6000 / a);
            const float r = random.Range(0.0f, std::max(B, 2.0f));
            if (int32_t(r) != 1) continue;
            events.NoteAllianceBroken(*this, slot);
            slot = NullColor;
        }
        return;
    }
    for (Color& slot : myAllies) {
        if (slot == NullColor || random.Range(0, 10) != 1) continue;
        events.NoteAllianceBroken(*this, slot);
        slot = NullColor;
    }
}

void GameScript::StrongholdAI() {
    for (int32_t i = 0; i < RegN; ++i) {
        if (TintIs(i, MyColor)) continue;
        if (!IsRegionSafe(i) && RegArmy[size_t(i)] > 1000 && IsRegionOutnumbered(i) && !RegStronghold[size_t(i)] &&
            random.Range(0, 5) == 1)
            BuildStronghold(i);
        if (IsRegionSafe(i) && !empireEmerging && RegStronghold[size_t(i)] && random.Range(0, 10) == 1)
            DestroyStronghold(i);
    }
}

}  // namespace conquest
