/*
 * Keeps a game's long-term record: a turn count, a thinned history of regions per nation, the
 * player's best holding and battle totals. Begin takes the first sample, EndTurn counts a turn and
 * samples when the stride says so, and AddSample halves the history when it fills up. SaveRecord
 * and LoadRecord move all this through a PreferenceStore, with the samples packed three counts to
 * an integer. The running session's battles stay in the event log's tally until WithTally combines
 * them with the stored totals.
 */
#include "info/GameRecord.h"

#include <algorithm>
#include <string>

#include "info/EventLog.h"
#include "world/GameScript.h"

namespace conquest {

// Samples are indexed by the game's nation ids, so both counts have to agree.
static_assert(kRecordNations == kNationCount);

namespace {

// Three counts of up to 1023 regions share one stored integer.
constexpr int32_t kPerWord = 3, kBits = 10, kMaxCount = (1 << kBits) - 1;
// Rounded up: 160 nations need (160 + 2) / 3 = 54 words, whose last two slots stay zero. Changing
// this layout changes the meaning of saved keys.
constexpr int32_t kWords = (kRecordNations + kPerWord - 1) / kPerWord;

std::string RecordKey(const char* prefix, int64_t i) { return prefix + std::to_string(i); }

}  // namespace

void GameRecord::Reset() { *this = GameRecord{}; }

// The 48th sample triggers the thinning, so between calls the history holds at most 47, the limit
// LoadRecord accepts. Starting at turn 0 with stride 1, turns 0 to 47 shrink to 0, 2, ... 46 and
// the next sample falls on turn 48.
void GameRecord::AddSample(const TerritorySample& s) {
    history.push_back(s);
    if (history.size() < kMaxSamples) return;
    // Keep the first and every second sample after it.
    size_t kept = 0;
    // Compacting in place works because kept never runs ahead of i.
    for (size_t i = 0; i < history.size(); i += 2) history[kept++] = history[i];
    history.resize(kept);
    if (stride <= 0x7fffffff / 2) stride *= 2;  // a loaded stride may already be near the limit
}

void GameRecord::NoteHolding(int32_t playerRegions) {
    // Strictly greater, so equalling the record later leaves the turn it was first reached.
    if (playerRegions > mostRegions) {
        mostRegions = playerRegions;
        mostRegionsTurn = turn;
    }
}

void GameRecord::Begin(const GameScript& g) {
    // Does nothing once there is a sample, so it can be called repeatedly. The player must have a
    // nation by then, as MyColorIndex is used as an index.
    if (!history.empty()) return;
    const TerritorySample s = TakeSample(g, turn);
    NoteHolding(s.regions[size_t(g.MyColorIndex)]);
    AddSample(s);
}

void GameRecord::EndTurn(const GameScript& g) {
    if (turn < 0x7fffffff) ++turn;  // the counter stops at its limit rather than wrap
    const TerritorySample s = TakeSample(g, turn);
    NoteHolding(s.regions[size_t(g.MyColorIndex)]);
    if (turn % stride == 0) AddSample(s);
}

// Works on a copy: the stored totals stay untouched, so repeated calls with a growing tally do not
// count the same battles twice.
GameRecord WithTally(const GameRecord& record, const GameTally& tally) {
    // The sum is made in 64 bits and clamped before it is narrowed, so large totals stop at the
    // limit.
    auto add = [](int32_t a, int64_t b) { return int32_t(std::clamp<int64_t>(int64_t(a) + b, 0, 0x7fffffff)); };
    GameRecord r = record;
    r.battlesWon = add(r.battlesWon, int64_t(tally.battlesWon) + tally.defencesWon);
    r.battlesLost = add(r.battlesLost, int64_t(tally.battlesLost) + tally.defencesLost);
    r.troopsLost = add(r.troopsLost, tally.troopsLost);
    r.nationsDefeated = std::min(kRecordNations, add(r.nationsDefeated, tally.nationsDefeated));
    return r;
}

TerritorySample TakeSample(const GameScript& g, int32_t turn) {
    TerritorySample s;
    s.turn = turn;
    bool highlighted = g.attackPlanned || g.troopsMenuOpen;
    // The ready-made counts serve when colours tell nations apart and no attack is being set up.
    // Otherwise the loop below counts region by region, swapping the highlight colour for the
    // saved one and skipping colours that belong to no nation.
    if (g.UseIndexes() && g.derived.distinctColors && !highlighted) {
        for (int32_t n = 0; n < kRecordNations; ++n) s.regions[size_t(n)] = int16_t(g.derived.regions[size_t(n)]);
        return s;
    }
    for (int32_t r = 0; r < g.RegN; ++r) {
        Tint t = g.RegionTint(r);
        if (TintEquals(t, g.MoveColor)) t = g.RegOrigColor[size_t(r)];
        const int32_t n = g.ColorToNationID(ToColor(t));
        if (n != kNoNation) ++s.regions[size_t(n)];
    }
    return s;
}

// Must stay in step with the keys SaveRecord writes. A numbered key needs at least one digit and
// nothing else after its prefix: "HistoryTurn12" matches, "HistoryTurn" does not.
bool IsRecordKey(const std::string& key) {
    for (const char* k : {"TurnNumber", "HistoryStride", "HistoryCount", "MostRegions", "MostRegionsTurn", "BattlesWon",
                          "BattlesLost", "TroopsLost", "NationsDefeated"})
        if (key == k) return true;
    for (const char* prefix : {"HistoryTurn", "HistoryRegions"}) {
        const std::string p = prefix;
        if (key.size() > p.size() && key.compare(0, p.size(), p) == 0 &&
            key.find_first_not_of("0123456789", p.size()) == std::string::npos)
            return true;
    }
    return false;
}

void SaveRecord(const GameRecord& record, PreferenceStore& prefs) {
    prefs.SetInt("TurnNumber", record.turn);
    prefs.SetInt("HistoryStride", record.stride);
    prefs.SetInt("HistoryCount", int32_t(record.history.size()));
    for (size_t i = 0; i < record.history.size(); ++i) {
        const TerritorySample& s = record.history[i];
        prefs.SetInt(RecordKey("HistoryTurn", int64_t(i)), s.turn);
        for (int32_t w = 0; w < kWords; ++w) {
            int32_t packed = 0;
            for (int32_t k = 0; k < kPerWord; ++k) {
                const int32_t n = w * kPerWord + k;
                const int32_t v = n < kRecordNations ? std::clamp<int32_t>(s.regions[size_t(n)], 0, kMaxCount) : 0;
                // Counts of 5, 2 and 1 pack to 5 + 2 * 1024 + 1 * 1048576 = 1050629. Three counts
                // fill 30 bits, so the result is never negative.
                packed |= v << (k * kBits);
            }
            // Words are numbered across all samples: sample 2 starts at key 2 * 54 = 108.
            prefs.SetInt(RecordKey("HistoryRegions", int64_t(i) * kWords + w), packed);
        }
    }
    prefs.SetInt("MostRegions", record.mostRegions);
    prefs.SetInt("MostRegionsTurn", record.mostRegionsTurn);
    prefs.SetInt("BattlesWon", record.battlesWon);
    prefs.SetInt("BattlesLost", record.battlesLost);
    prefs.SetInt("TroopsLost", record.troopsLost);
    prefs.SetInt("NationsDefeated", record.nationsDefeated);
}

void LoadRecord(GameRecord& record, const PreferenceStore& prefs) {
    record.Reset();
    auto read = [&](const char* key, int32_t lo, int32_t hi, int32_t& out) {
        int32_t v = 0;
        if (prefs.TryGetInt(key, v) && v >= lo && v <= hi) out = v;
    };
    constexpr int32_t kMax = 0x7fffffff;
    // Read first, because the turn bounds both MostRegionsTurn and the sample turns below.
    read("TurnNumber", 0, kMax, record.turn);
    read("MostRegions", 0, kMax, record.mostRegions);
    read("MostRegionsTurn", 0, record.turn, record.mostRegionsTurn);
    read("BattlesWon", 0, kMax, record.battlesWon);
    read("BattlesLost", 0, kMax, record.battlesLost);
    read("TroopsLost", 0, kMax, record.troopsLost);
    read("NationsDefeated", 0, kRecordNations, record.nationsDefeated);

    int32_t count = 0, stride = 1;
    read("HistoryCount", 0, int32_t(GameRecord::kMaxSamples) - 1, count);
    // A stride below 1 would break the remainder in EndTurn; 1 << 30 is the largest value that
    // doubling from 1 reaches there.
    read("HistoryStride", 1, 1 << 30, stride);
    // Built aside and moved in at the end, so an early return leaves an empty history with stride
    // 1 while the totals already read remain. Begin can then start a new history at the current
    // turn.
    std::vector<TerritorySample> history(static_cast<size_t>(count));
    int32_t previous = -1;
    for (int32_t i = 0; i < count; ++i) {
        TerritorySample& s = history[size_t(i)];
        // A sample out of order or past the turn count makes the whole history unusable.
        if (!prefs.TryGetInt(RecordKey("HistoryTurn", i), s.turn) || s.turn <= previous || s.turn > record.turn) return;
        previous = s.turn;
        for (int32_t w = 0; w < kWords; ++w) {
            int32_t packed = 0;
            if (!prefs.TryGetInt(RecordKey("HistoryRegions", int64_t(i) * kWords + w), packed) || packed < 0) return;
            for (int32_t k = 0; k < kPerWord; ++k) {
                const int32_t n = w * kPerWord + k;
                if (n < kRecordNations) s.regions[size_t(n)] = int16_t((packed >> (k * kBits)) & kMaxCount);
            }
        }
    }
    record.history = std::move(history);
    record.stride = stride;
}

}  // namespace conquest
