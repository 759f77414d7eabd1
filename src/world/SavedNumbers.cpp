#include "world/SavedNumbers.h"

#include <algorithm>

#include "world/GameScript.h"
#include "world/Troops.h"

namespace conquest {

namespace {

bool IsNation(int32_t v) { return v >= 0 && v < kNationCount; }

std::string Quoted(const char* prefix, int32_t index) {
    std::string key(1, '"');
    key.append(prefix).append(std::to_string(index)).push_back('"');
    return key;
}

}  // namespace

SavedNumbers TakeSavedNumbers(const GameScript& g) {
    SavedNumbers s;
    s.militarism = g.militarismPerCountry;
    for (int32_t i = 0; i < kNationCount && size_t(i) < g.militaryPower.size(); ++i) s.power[size_t(i)] = g.militaryPower[size_t(i)];
    for (int32_t i = 0; i < kNationCount && size_t(i) < g.MobilizationTokens.size(); ++i)
        s.tokens[size_t(i)] = g.MobilizationTokens[size_t(i)];
    s.army = g.RegArmy;
    s.owner.assign(size_t(g.RegN), -1);
    s.stronghold.assign(size_t(g.RegN), 0);
    for (int32_t r = 0; r < g.RegN; ++r) {
        Tint t = g.RegionTint(r);
        if (TintEquals(t, g.MoveColor)) t = g.RegOrigColor[size_t(r)];
        const int32_t n = g.ColorToNationID(ToColor(t));
        if (n != kNoNation && TintEquals(t, g.NationsColors[size_t(n)])) s.owner[size_t(r)] = n;
        s.stronghold[size_t(r)] = g.RegStronghold[size_t(r)] ? 1 : 0;
    }
    for (int32_t j = 0; j < kNationCount; ++j) {
        const Color c = g.myAllies[size_t(j)];
        const int32_t n = g.ColorToNationID(c);
        s.allies[size_t(j)] = c == g.NullColor ? kEmptyAllySlot : n == kNoNation ? -1 : n;
    }
    s.myColorIndex = g.MyColorIndex;
    s.peaceNum = g.peaceNum;
    s.timeBeforeReqruit = g.timeBeforeReqruit;
    s.difficulty = g.difficulty;
    return s;
}

int64_t BattleExchanges(const SavedNumbers& s, const GameScript& g) {
    int64_t sum = 0;
    const size_t n = std::min({s.army.size(), s.owner.size(), s.stronghold.size()});
    for (size_t r = 0; r < n; ++r) {
        const int32_t o = s.owner[r];
        const float power = o >= 0 && o < kNationCount ? s.power[size_t(o)] : 1.0f;
        // Mean loss (k - 1) / 2 for a draw in [0, k); a power below 1 counts as 1.
        const int64_t k = std::max(2, RealToInt(std::clamp(power, 1.0f, 100.0f) / 10 + 2));
        const int64_t m = s.stronghold[r] ? g.strongholdMax - 1 : 1;
        sum += int64_t(std::max(s.army[r], 0)) * m * 2 / (k - 1);
    }
    return sum;
}

// Where the rules keep each number:
// - militarism between its floor (10 for China and India, minMilitarism for the others) and the
//   larger of RegN and the highest throw-back from the floor (100 x floor); on a map of fewer
//   than 10 regions the step's clamp to RegN holds China and India below their floor;
// - military power in [1, 100]: a step never leaves it under 101 - difficulty;
// - tokens in [0, kTokenCap], troops in [0, kTroopCap] a region, and
//   troops over power (BattleExchanges) at most kSavedExchangeCap;
// - owners nations, stronghold flags 0 or 1;
// - allies nations, none twice, or the empty-slot marker; the player's own nation may hold a slot,
//   since an alliance outlives a New Game as the former ally;
// - difficulty in [1, 100], the peace number 0 or a draw of 25 to 499, the recruitment wait at most
//   one interval.
std::string BrokenSavedNumber(const SavedNumbers& s, const GameScript& g) {
    const int32_t regN = g.RegN;
    for (int32_t i = 0; i < kNationCount; ++i) {
        const float floor = (i == kChina || i == kIndia) ? 10.0f : g.minMilitarism;
        const float low = std::min(floor, float(regN)), top = std::max(float(regN), 100 * floor);
        const float m = s.militarism[size_t(i)];
        if (!(m >= low && m <= top)) return Quoted("militarismPerCountry", i) + " is not a militarism the rules reach";
    }
    for (int32_t i = 0; i < kNationCount; ++i)
        if (!(s.power[size_t(i)] >= 1 && s.power[size_t(i)] <= 100))
            return Quoted("militaryPower", i) + " is not a power of 1 to 100";
    for (int32_t i = 0; i < kNationCount; ++i)
        if (s.tokens[size_t(i)] < 0 || s.tokens[size_t(i)] > kTokenCap)
            return Quoted("MobilizationTokens", i) + " is not a token count of 0 to " + std::to_string(kTokenCap);
    if (s.army.size() != size_t(regN) || s.owner.size() != size_t(regN) || s.stronghold.size() != size_t(regN))
        return "the saved regions are not the map's";
    for (int32_t r = 0; r < regN; ++r) {
        if (s.army[size_t(r)] < 0 || s.army[size_t(r)] > kTroopCap)
            return Quoted("RegArmy", r) + " is not an army of 0 to " + std::to_string(kTroopCap);
        if (!IsNation(s.owner[size_t(r)])) return Quoted("RegCurrentColorIndex", r) + " is no nation index";
    }
    if (BattleExchanges(s, g) > kSavedExchangeCap)
        return "\"RegArmy\" holds armies that the powers would let fight over " + std::to_string(kSavedExchangeCap) +
               " exchanges";
    for (int32_t r = 0; r < regN; ++r)
        if (s.stronghold[size_t(r)] != 0 && s.stronghold[size_t(r)] != 1) return Quoted("RegStronghold", r) + " is not 0 or 1";
    for (int32_t j = 0; j < kNationCount; ++j) {
        const int32_t a = s.allies[size_t(j)];
        if (a == kEmptyAllySlot) continue;
        if (!IsNation(a)) return Quoted("MyAlliesColorIndex", j) + " is neither a nation index nor 12345";
        for (int32_t e = 0; e < j; ++e)
            if (s.allies[size_t(e)] == a) return Quoted("MyAlliesColorIndex", j) + " repeats an ally";
    }
    if (!IsNation(s.myColorIndex)) return "\"MyColorIndex\" is no nation index";
    if (s.peaceNum != 0 && !(s.peaceNum >= 25 && s.peaceNum < 500)) return "\"PeaceNum\" is neither 0 nor 25 to 499";
    if (!(s.timeBeforeReqruit >= 0 && s.timeBeforeReqruit <= g.adsInterval))
        return "\"timeBeforeReqruit\" is not a wait of 0 to " + std::to_string(int32_t(g.adsInterval)) + " seconds";
    if (!(s.difficulty >= 1 && s.difficulty <= 100)) return "\"difficulty\" is not 1 to 100";
    return "";
}

}  // namespace conquest
