// The computer nations' turn: a random order of all nations, then each nation's passes over its
// regions, handing every (source, neighbour) pair to the attack decision.
#include <algorithm>
#include <array>

#include "world/GameScript.h"

namespace conquest {

namespace {

// The first region from `from` on that nation n holds, read live from its bit set; RegN if none.
int32_t NextHeld(const DerivedIndexes& d, int32_t n, int32_t from) {
    if (from >= d.regionCount) return d.regionCount;
    const uint64_t* words = d.held.data() + size_t(n) * size_t(d.words);
    int32_t w = from / 64;
    uint64_t bits = words[w] & (~uint64_t(0) << (uint32_t(from) % 64));
    while (bits == 0) {
        if (++w >= d.words) return d.regionCount;
        bits = words[w];
    }
    return w * 64 + __builtin_ctzll(bits);
}

}  // namespace

void GameScript::AITurn() {
    shuffledCountriesList.clear();
    std::array<bool, kNationCount> listed{};
    while (shuffledCountriesList.size() < size_t(kNationCount)) {
        int32_t n = random.Range(0, kNationCount);
        if (listed[size_t(n)]) continue;
        listed[size_t(n)] = true;
        shuffledCountriesList.push_back(n);
    }

    for (int32_t N : shuffledCountriesList) {
        const Color colour = NationsColors[size_t(N)];
        const int32_t passes =
            int32_t(std::clamp(float(rounds) / militarismPerCountry[size_t(N)], 1.0f, 9.0f));
        if (UseIndexes() && derived.distinctColors) {
            // A nation only gains regions during its own passes, so one without any stays idle.
            if (derived.regions[size_t(N)] == 0) continue;
            // Its regions are its colour's: the player's test and the alliance test fold into two flags.
            const bool players = colour == MyColor;
            const bool playersAlly = IsAlly(colour, MyColor);
            for (int32_t pass = 0; pass < passes; ++pass)
                for (int32_t r = NextHeld(derived, N, 0); r < RegN; r = NextHeld(derived, N, r + 1)) {
                    if (!Rival[size_t(r)] || players) continue;
                    for (int32_t j : Territory[size_t(r)])
                        if (!(playersAlly && ColorOf(j) == MyColor)) AIAttack(r, j);
                }
            continue;
        }
        for (int32_t pass = 0; pass < passes; ++pass)
            for (int32_t r = 0; r < RegN; ++r) {
                if (!Rival[size_t(r)] || !RegionIs(r, colour)) continue;
                for (int32_t j : Territory[size_t(r)]) {
                    if (RegionIs(r, MyColor)) continue;
                    if (!IsAlly(RegionColor(r), RegionColor(j))) AIAttack(r, j);
                }
            }
    }
}

}  // namespace conquest
