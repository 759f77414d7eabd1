// The computer nations' turn: a random order of all nations, then each nation's passes over its
// regions, handing every (source, neighbour) pair to the attack decision.
#include <algorithm>
#include <array>

#include "turn/AttackRow.h"
#include "world/GameScript.h"

namespace conquest {

namespace {

// The player's allies by nation index, from the alliance slots: one look-up per slot instead of
// a scan of every slot per nation. Only for distinct colours, where a slot names one nation.
std::array<bool, kNationCount> AlliedNations(const GameScript& g) {
    std::array<bool, kNationCount> allied{};
    for (const Color& slot : g.myAllies) {
        const int32_t k = g.derived.nationOf.Find(slot);
        if (k >= 0) allied[size_t(k)] = true;
    }
    return allied;
}

// How one nation's passes find its regions and spare the player's allies, chosen once per nation:
// over the derived indexes (its regions read live from its bit set, the player's test and the
// alliance test folded into two flags, as its regions are its colour's), or by the literal scans.
class NationPass {
public:
    NationPass(const GameScript& g, int32_t N, const std::array<bool, kNationCount>& allied)
        : g_(g), N_(N), colour_(g.NationsColors[size_t(N)]) {
        indexed_ = g.UseIndexes() && g.derived.distinctColors;
        players_ = colour_ == g.MyColor;
        playersAlly_ = indexed_ && allied[size_t(N)];
    }
    // A nation only gains regions during its own passes, so one without any stays idle.
    bool Idle() const { return indexed_ && g_.derived.regions[size_t(N_)] == 0; }
    // The first region from `from` on that the nation holds as it stands now; RegN if none.
    int32_t NextHeld(int32_t from) const { return indexed_ ? NextSet(from) : NextByScan(from); }
    // Rival as of the last FindRivals: the derived mirror's bytes, or the field.
    bool Rival(int32_t r) const { return indexed_ ? g_.derived.rival[size_t(r)] != 0 : g_.Rival[size_t(r)]; }
    bool PlayersSource(int32_t r) const { return indexed_ ? players_ : g_.TintIsByReals(r, g_.MyColor); }
    bool Indexed() const { return indexed_; }
    bool PlayersAlly() const { return playersAlly_; }

private:
    // The literal scans stay out of line, so the passes' loops hold none of their constants.
    [[gnu::noinline]] int32_t NextByScan(int32_t from) const {
        while (from < g_.RegN && !g_.RegionIs(from, colour_)) ++from;
        return from;
    }
    int32_t NextSet(int32_t from) const {
        const DerivedIndexes& d = g_.derived;
        if (from >= d.regionCount) return d.regionCount;
        const uint64_t* words = d.held.data() + size_t(N_) * size_t(d.words);
        int32_t w = from / 64;
        uint64_t bits = words[w] & (~uint64_t(0) << (uint32_t(from) % 64));
        while (bits == 0) {
            if (++w >= d.words) return d.regionCount;
            bits = words[w];
        }
        return w * 64 + __builtin_ctzll(bits);
    }
    const GameScript& g_;
    int32_t N_;
    Color colour_;
    bool indexed_, players_, playersAlly_;
};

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

    // Neither the difficulty nor the alliances change during the computer turn.
    const float P = DifficultyP();
    const bool indexed = UseIndexes() && derived.distinctColors;
    const std::array<bool, kNationCount> allied = indexed ? AlliedNations(*this) : std::array<bool, kNationCount>{};
    for (int32_t N : shuffledCountriesList) {
        const NationPass nation(*this, N, allied);
        if (nation.Idle()) continue;
        const int32_t passes =
            int32_t(std::clamp(float(rounds) / militarismPerCountry[size_t(N)], 1.0f, 9.0f));
        for (int32_t pass = 0; pass < passes; ++pass)
            for (int32_t r = nation.NextHeld(0); r < RegN; r = nation.NextHeld(r + 1)) {
                // A source keeps its tint through its own row: only the targets change hands.
                if (!nation.Rival(r) || nation.PlayersSource(r)) continue;
                AttackRow(*this, r, P).DecideRow(Territory[size_t(r)], nation.Indexed(), nation.PlayersAlly());
            }
    }
}

}  // namespace conquest
