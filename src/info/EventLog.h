// EventLog: what happened to the player, recorded where the rules act. Owned by GameScript
// (`events`) beside the state record; hosts and panels only read it.
//
// Lifetime. BeginTurn clears the events and the turn summary at the start of the end-of-turn
// sequence (and of the self-play turn); EndTurn closes the summary at its end. Events recorded
// between two turns (the player's own Send and drag battles) stay until the next BeginTurn.
// Reset (new game, loaded game) also clears the game tally.
//
// Cost. Fixed storage, nothing allocated after construction. A hook first asks whether the
// player is involved (one or two ownership lookups) and returns; it never draws from the
// generator and never writes game state.
//
// Reading it:
//   for (int32_t i = 0; i < log.Count(); ++i) { const Event& e = log[i]; ... }   // in order
//   log.Turn()     the last (or running) end-of-turn sequence's totals, exact even when events
//                  were dropped for room
//   log.Tally()    the player's totals since the game was started or loaded (battles won and
//                  lost, troops lost, nations defeated): what an end-of-game summary needs
//   log.PlayerBattles()  grows by one with every battle the player starts (Send or drag); the
//                  newest such battle is LastPlayerBattle()
//   log.Turns()    grows by one at the end of every end-of-turn sequence
// Both counters only grow (Reset leaves them), so a reader that remembers them sees every change.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Color.h"

namespace conquest {

class GameScript;

enum class EventKind : uint8_t {
    Battle,           // a battle the player fought: attacked by a computer nation, or by Send or drag
    RegionLost,       // the player lost `region` to `nation` (by conquest or uprising)
    RegionGained,     // the player gained `region` from `nation` (by conquest or uprising)
    AllianceBroken,   // `nation` left its alliance with the player
    Uprising,         // `region` rose up: the player's region for its native `nation`, or one of the
                      // player's native regions back to the player (`nation` its holder before)
    EmpireRising,     // `nation` now holds more than half the map (`player`: it is the player's)
    EmpireFalling,    // `nation` no longer does
    StrongholdBuilt,  // `nation` fortified `region`, which borders the player's land
    StrongholdRazed,  // `nation` razed the stronghold of `region`, which borders the player's land
};

enum class BattleWay : uint8_t {
    None,      // not a battle
    Computer,  // a computer nation attacked a region of the player
    Send,      // the player's Send button
    Drag,      // the player's dragged army
};

enum class Cause : uint8_t { None, Conquest, Uprising };

struct Event {
    EventKind kind = EventKind::Battle;
    BattleWay way = BattleWay::None;  // Battle, and RegionLost / RegionGained by conquest
    Cause cause = Cause::None;        // RegionLost, RegionGained, Uprising
    bool won = false;            // battles: the attacker took the region
    bool player = false;         // empire events: the empire is the player's nation
    bool lastRegion = false;     // the player's victories: the defender held no other region
    int32_t region = -1;         // the region fought over, changing hands, rising up or fortified
    int32_t from = -1;           // battles: the attacking region
    int32_t nation = -1;         // the other side: attacker, defender, new or former holder, ally,
                                 // empire, builder; -1 when its colour is no nation's
    int32_t attackers = 0;       // battles: troops that attacked
    int32_t defenders = 0;       // battles: troops of the target before the battle
    int32_t multiplier = 1;      // battles: the stronghold's defence multiplier (1 without)
    int32_t attackerLosses = 0;  // battles: attackers - survivors
    int32_t defenderLosses = 0;  // battles: defenders - defendersLeft
    int32_t survivors = 0;       // battles: attackers left; on a victory they hold the region
    int32_t defendersLeft = 0;   // battles: troops the target kept (0 on a victory)
    int32_t troops = 0;          // the player's troops this event cost (RegionLost, Uprising) or
                                 // brought (RegionGained)
};

// Totals of one end-of-turn sequence for the player. Over the turn:
//   regionsAtEnd = regionsAtStart - regionsLost + regionsGained
//   troopsAtEnd  = troopsAtStart + troopsGrown + troopsReceived - troopsLost
struct TurnSummary {
    bool ended = false;           // EndTurn ran: the *AtEnd figures hold
    int32_t regionsAtStart = 0, regionsAtEnd = 0;
    int64_t troopsAtStart = 0, troopsAtEnd = 0;
    int64_t troopsGrown = 0;      // army growth of the player's regions
    int64_t troopsReceived = 0;   // troops computer regions pooled into the player's, regions gained
    int64_t troopsLost = 0;       // defenders killed, garrisons of regions lost, uprisings
    int32_t regionsLost = 0, regionsGained = 0;
    int32_t attacks = 0, attacksHeld = 0;  // computer battles against the player's regions, and those repelled
    int32_t alliancesBroken = 0;
    int32_t dropped = 0;          // events not stored for want of room (the totals still count them)
};

// The player's totals since the game was started or loaded.
struct GameTally {
    int32_t battlesWon = 0, battlesLost = 0;    // battles the player started (Send, drag)
    int32_t defencesWon = 0, defencesLost = 0;  // computer attacks on the player's regions
    int64_t troopsLost = 0;      // the player's troops killed in all those battles, and lost by uprisings
    int64_t enemyTroopsKilled = 0;
    int32_t regionsTaken = 0, regionsLost = 0;
    int32_t nationsDefeated = 0;  // the player took a nation's last region
};

// What a battle hook keeps between its start and its end.
struct BattleNote {
    bool active = false;  // the player is involved: only then does the end record anything
    BattleWay way = BattleWay::None;
    int32_t from = -1, to = -1;
    int32_t attackers = 0, defenders = 0, multiplier = 1;
    int32_t attackerNation = -1, defenderNation = -1;
};

struct EmpireNote {
    bool emerging = false;
    Color colour{0, 0, 0, 0};
};

class EventLog {
public:
    static constexpr int32_t kCapacity = 1024;
    // Repelled attacks stop being stored past this many events, so later losses still find room.
    static constexpr int32_t kRoutineRoom = kCapacity * 3 / 4;

    int32_t Count() const { return count_; }
    const Event& operator[](int32_t i) const { return events_[size_t(i)]; }
    const TurnSummary& Turn() const { return turn_; }
    const GameTally& Tally() const { return tally_; }
    uint32_t PlayerBattles() const { return playerBattles_; }
    uint32_t Turns() const { return turns_; }
    const Event& LastPlayerBattle() const { return lastPlayerBattle_; }  // valid once PlayerBattles() > 0

    // ---- lifetime
    void Reset();                         // new or loaded game: events, summary and tally (not the counters)
    void BeginTurn(const GameScript& g);  // start of the end-of-turn sequence
    void NoteGrowth(const GameScript& g);  // right after the army growth
    void EndTurn(const GameScript& g);    // end of the sequence

    // ---- hooks in the rules (each a no-op unless the player is involved)
    // A battle between `from` and `to` with `attackers` troops against the target's troops times
    // `multiplier`; call before the outcome changes any army or tint. The colours are the two
    // sides'; Send passes the target's saved tint, since its current one is the highlight.
    BattleNote OpenBattle(const GameScript& g, int32_t from, int32_t to, int32_t attackers, int32_t multiplier,
                          BattleWay playerWay) const;
    BattleNote OpenSend(const GameScript& g, int32_t from, int32_t to, int32_t attackers, int32_t multiplier) const;
    // After the armies (and, on a victory, the tint) were written. `survivors` 0 is a defeat.
    void CloseBattle(const GameScript& g, const BattleNote& note, int32_t survivors);
    // Before region r rises up (its tint and army still the old ones).
    void NoteUprising(const GameScript& g, int32_t r);
    // Before `ally`'s slot is freed.
    void NoteAllianceBroken(const GameScript& g, Color ally);
    // Around the empire test: Before at its start, After at its end.
    EmpireNote EmpireBefore(const GameScript& g) const;
    void EmpireAfter(const GameScript& g, const EmpireNote& before);
    // After a stronghold was built or razed on region r by anyone but the player.
    void NoteStronghold(const GameScript& g, int32_t r, bool built);
    // Before two regions' armies are set to their mean `mean` (troop pooling).
    void NoteShare(const GameScript& g, int32_t a, int32_t b, int32_t mean);

private:
    void Add(const Event& e, bool routine = false);
    std::array<Event, kCapacity> events_{};
    int32_t count_ = 0;
    TurnSummary turn_{};
    GameTally tally_{};
    uint32_t playerBattles_ = 0, turns_ = 0;
    Event lastPlayerBattle_{};
};

// The player's region count and troop total right now.
void PlayerStanding(const GameScript& g, int32_t& regions, int64_t& troops);
int32_t PlayerRegions(const GameScript& g);
int64_t PlayerTroops(const GameScript& g);

}  // namespace conquest
