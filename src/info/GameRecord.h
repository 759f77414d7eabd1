// The record of one game beyond the rules: turns played, the territory history for the chart and
// the player's totals for the end-of-game summary. Saved under keys of its own beside the saved
// game; a save without them loads as a game with no record yet (turn 0, no history).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace conquest {

class GameScript;
class PreferenceStore;
struct GameTally;

constexpr int32_t kRecordNations = 160;

// Regions held by every nation after a turn.
struct TerritorySample {
    int32_t turn = 0;
    std::array<int16_t, kRecordNations> regions{};
};

struct GameRecord {
    // The history keeps at most this many samples: when full, every second one goes and the
    // sampling interval doubles, so a long game keeps its whole span at a coarser grain.
    static constexpr size_t kMaxSamples = 48;

    int32_t turn = 0;    // turns played in this game ("TurnNumber")
    int32_t stride = 1;  // turns between two samples
    std::vector<TerritorySample> history;
    int32_t mostRegions = 0;      // the player's largest holding so far
    int32_t mostRegionsTurn = 0;  // the turn it was first reached
    // The player's totals from earlier sessions of this game; the event log (info/EventLog.h)
    // counts the running session's, and WithTally adds the two.
    int32_t battlesWon = 0, battlesLost = 0;  // battles the player started or was attacked in
    int32_t troopsLost = 0;                   // the player's troops lost in them and to uprisings
    int32_t nationsDefeated = 0;              // nations whose last region the player took

    void Reset();
    // The first sample: the board as the game (or an old save without a record) starts.
    void Begin(const GameScript& g);
    // Counts the turn just played and samples the map when its turn is due.
    void EndTurn(const GameScript& g);
    // The regions the player holds now, for the most-regions mark (also between turns).
    void NoteHolding(int32_t playerRegions);
    void AddSample(const TerritorySample& s);
};

// The record with the running session's totals of the event log added (saturating).
GameRecord WithTally(const GameRecord& record, const GameTally& tally);

// Every nation's regions now; a highlighted target counts for the holder in its saved tint.
TerritorySample TakeSample(const GameScript& g, int32_t turn);

// The keys SaveRecord writes, beside the saved game's own.
bool IsRecordKey(const std::string& key);

void SaveRecord(const GameRecord& record, PreferenceStore& prefs);
// Missing or damaged record keys leave the defaults: the game itself loads either way.
void LoadRecord(GameRecord& record, const PreferenceStore& prefs);

}  // namespace conquest
