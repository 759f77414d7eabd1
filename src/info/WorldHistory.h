// WorldHistory: the world turn by turn, beside the game record. For every turn it keeps the
// regions that changed holder (region, new holder), the turn's headline events and every living
// nation's troops; each nation's regions follow from the holders. A timelapse replays it with a
// HistoryCursor, never the live game.
//
// Cost. One byte buffer reserved when a history begins; a turn appends a delta to it and
// allocates nothing. When the buffer is full the oldest turns fold into the start table, so a
// history is bounded and keeps its newest kCapacity bytes. Nothing here draws from the
// generator or writes game state.
//
// Storage. A history is one blob in a HistoryStore of the host's (platform/HistoryStore.h), not
// in the preference store: the preference record is a text line per value and is rewritten
// whole at every save, which a history of tens of thousands of bytes would make large and slow.
// The blob names the turn, the player and a hash of the holders it was saved with; a loaded
// game whose holders or turn differ (a save without history, or a history of another game)
// starts its history afresh at the loaded turn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace conquest {

class GameScript;
class HistoryStore;

constexpr int32_t kHistoryNations = 160;
constexpr uint8_t kNoHolder = 255;  // a region whose tint is no nation's colour

enum class HistoryMark : uint8_t {
    AllianceMade = 1,  // the player allied with `nation`
    AllianceEnded,     // `nation` and the player are allies no more
    Uprising,          // `region` rose up (one of the player's, or back to the player)
    EmpireRising,      // `nation` now holds more than half the map
    EmpireFalling,     // `nation` no longer does
};

struct HistoryEvent {
    HistoryMark kind = HistoryMark::AllianceMade;
    int16_t nation = -1;
    int16_t region = -1;
};

class WorldHistory {
public:
    static constexpr size_t kCapacity = size_t(1) << 20;  // bytes of turn deltas kept
    static constexpr int32_t kMaxEvents = 32;            // headline events a turn keeps

    // Starts the history at the world as it stands, turn `turn` (new game, or a load without one).
    void Begin(const GameScript& g, int32_t turn);
    // Appends the turn just played (the game record's turn counter already counts it).
    void EndTurn(const GameScript& g);
    void Clear();
    // Bytes of deltas kept before the oldest fold (kCapacity unless a test sets less); takes
    // effect at the next Begin.
    void SetCapacity(size_t bytes) { capacity_ = bytes; }

    bool Started() const { return regionCount_ > 0; }
    int32_t FirstTurn() const { return firstTurn_; }
    int32_t LastTurn() const { return lastTurn_; }
    int32_t RegionCount() const { return regionCount_; }
    int32_t Player() const { return player_; }
    size_t DeltaBytes() const { return used_; }
    // What the stored blob takes: header, start table and deltas.
    size_t StoredBytes() const;

    // The blob for a HistoryStore; `holdersHash` is HoldersHash of the world it is saved with.
    void Serialize(std::vector<uint8_t>& out, uint64_t holdersHash) const;
    // Adopts a blob when it is whole and belongs to this world (same regions, player, turn and
    // holders hash); false leaves the history as it was.
    bool Adopt(const std::vector<uint8_t>& blob, int32_t regionCount, int32_t player, int32_t turn,
               uint64_t holdersHash);

    // Every region's holder now (a highlighted target counts for its saved tint), and their hash.
    static void Holders(const GameScript& g, uint8_t* out);
    static uint64_t HoldersHash(const uint8_t* holders, int32_t count);

private:
    friend class HistoryCursor;
    void Append(const uint8_t* record, size_t size);
    void FoldOldest(size_t needed);

    int32_t regionCount_ = 0;
    int32_t player_ = -1;
    int32_t firstTurn_ = 0, lastTurn_ = 0;
    std::vector<uint8_t> start_;  // holders at firstTurn_
    std::array<int64_t, kHistoryNations> startTroops_{};
    std::vector<uint8_t> last_;   // holders at lastTurn_: what the next delta is taken against
    std::array<bool, kHistoryNations> allies_{};  // the player's allies at lastTurn_
    std::vector<uint8_t> bytes_;  // the turn records, kCapacity reserved
    size_t used_ = 0;
    size_t capacity_ = kCapacity;
    std::vector<uint8_t> scratch_;  // one record being written
};

// The world at any turn of a history: holders, each nation's regions and troops, and the turn's
// changes and headline events. Seeking forward applies the deltas between; seeking back
// replays from the start (a few thousand table writes for a long game).
class HistoryCursor {
public:
    explicit HistoryCursor(const WorldHistory& history);
    void Seek(int32_t turn);  // clamped to the history's turns
    int32_t Turn() const { return turn_; }

    const std::vector<uint8_t>& Holders() const { return holders_; }
    const std::array<int32_t, kHistoryNations>& Regions() const { return regions_; }
    const std::array<int64_t, kHistoryNations>& Troops() const { return troops_; }
    // The turn's own changes (none at the first turn): region, new holder, former holder.
    struct Change {
        int32_t region;
        uint8_t holder, former;
    };
    const std::vector<Change>& Changes() const { return changes_; }
    const std::vector<HistoryEvent>& Events() const { return events_; }

private:
    void Rewind();
    void Step();  // applies the record of turn_ + 1

    const WorldHistory& h_;
    std::vector<size_t> offsets_;  // where each turn's record starts
    int32_t turn_ = 0;
    std::vector<uint8_t> holders_;
    std::array<int32_t, kHistoryNations> regions_{};
    std::array<int64_t, kHistoryNations> troops_{};
    std::vector<Change> changes_;
    std::vector<HistoryEvent> events_;
};

// A marker of the timeline: a turn worth jumping to.
struct HistoryMarker {
    enum class Kind : uint8_t { Gain, Loss, AllianceMade, AllianceEnded, EmpireRising, EmpireFalling, Defeat, Victory };
    Kind kind = Kind::Gain;
    int32_t turn = 0;
    int32_t nation = -1;  // the ally or empire; the player for gains and losses
    int32_t count = 0;    // regions gained or lost in the turn
};

// The timeline's markers for `player`: its `biggest` largest gains and losses by turn, every
// alliance made and ended, every empire rising and falling, and its defeat or victory; in turn order.
std::vector<HistoryMarker> TimelineMarkers(const WorldHistory& history, int32_t player, int32_t biggest = 3);

// The nations a territory chart of the history follows: `player` first, then those that held
// the most regions at their peak, `count` in all.
std::vector<int32_t> ChartNations(const WorldHistory& history, int32_t player, int32_t count);

}  // namespace conquest
