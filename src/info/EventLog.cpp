// The event log's recording: each hook asks first whether the player is involved, and only then
// reads the numbers it keeps. Nothing here draws from the generator or writes game state.
#include "info/EventLog.h"

#include "world/GameScript.h"

namespace conquest {

namespace {

bool Players(const GameScript& g, int32_t r) { return g.TintIs(r, g.MyColor); }

int32_t NationOf(const GameScript& g, int32_t r) { return g.ColorToNationID(g.ColorOf(r)); }

bool HoldsNoRegion(const GameScript& g, int32_t nation) {
    // A negative id names no nation, so it can't count as defeated, and it must not reach the
    // table below.
    if (nation < 0) return false;
    const Color c = g.NationsColors[size_t(nation)];
    for (int32_t r = 0; r < g.RegN; ++r)
        if (g.TintIs(r, c)) return false;
    return true;
}

}  // namespace

void PlayerStanding(const GameScript& g, int32_t& regions, int64_t& troops) {
    regions = 0;
    troops = 0;
    const DerivedIndexes& d = g.derived;
    const size_t me = size_t(g.MyColorIndex);
    // The bit sets are kept per nation, so they serve only while MyColorIndex really names the
    // player's colour. A negative index becomes a huge size_t and fails the range test. In all
    // other cases the scan below counts by tint.
    if (g.UseIndexes() && d.distinctColors && me < size_t(kNationCount) && g.NationsColors[me] == g.MyColor) {
        // The player's bit set: a few words and the player's regions, not the whole map.
        regions = d.regions[me];
        // Each nation owns d.words words in a row: with 10 words each, nation 2 starts at word 20.
        const uint64_t* words = d.held.data() + me * size_t(d.words);
        // Each step takes the lowest set bit, then clears it with bits - 1. Bit 5 of word 2 is
        // region 2 x 64 + 5 = 133.
        for (int32_t w = 0; w < d.words; ++w)
            for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1)
                troops += g.RegArmy[size_t(w * 64 + __builtin_ctzll(bits))];
        return;
    }
    for (int32_t r = 0; r < g.RegN; ++r)
        if (Players(g, r)) {
            ++regions;
            troops += g.RegArmy[size_t(r)];
        }
}

int32_t PlayerRegions(const GameScript& g) {
    int32_t regions;
    int64_t troops;
    PlayerStanding(g, regions, troops);
    return regions;
}

int64_t PlayerTroops(const GameScript& g) {
    int32_t regions;
    int64_t troops;
    PlayerStanding(g, regions, troops);
    return troops;
}

void EventLog::Reset() {
    count_ = 0;
    turn_ = {};
    tally_ = {};
}

// Must run before the turn changes any army, as NoteGrowth measures from the standing taken here.
// The game's tally is kept; only Reset clears it.
void EventLog::BeginTurn(const GameScript& g) {
    count_ = 0;
    turn_ = {};
    PlayerStanding(g, turn_.regionsAtStart, turn_.troopsAtStart);
}

// Counts every change in the player's troops since BeginTurn, so it belongs after the growth and
// before any battle.
void EventLog::NoteGrowth(const GameScript& g) { turn_.troopsGrown = PlayerTroops(g) - turn_.troopsAtStart; }

void EventLog::EndTurn(const GameScript& g) {
    PlayerStanding(g, turn_.regionsAtEnd, turn_.troopsAtEnd);
    turn_.ended = true;
    ++turns_;
}

void EventLog::Add(const Event& e, bool routine) {
    // Routine events stop at kRoutineRoom, which keeps the remaining slots for the others. A
    // refused event is still in the totals, because the callers count before they add.
    if (count_ >= kCapacity || (routine && count_ >= kRoutineRoom)) {
        ++turn_.dropped;
        return;
    }
    events_[size_t(count_++)] = e;
}

// Call before the battle is resolved: owners and the defending army are read as they stand now,
// and CloseBattle works out the losses from them. A fight without the player gives an empty note,
// which CloseBattle ignores.
BattleNote EventLog::OpenBattle(const GameScript& g, int32_t from, int32_t to, int32_t attackers,
                                int32_t multiplier, BattleWay playerWay) const {
    const bool playerAttacks = Players(g, from);
    if (!playerAttacks && !Players(g, to)) return {};
    BattleNote n;
    n.active = true;
    // CloseBattle chooses its branch by this value, so an attack on the player is marked Computer
    // whatever way the caller passed.
    n.way = playerAttacks ? playerWay : BattleWay::Computer;
    n.from = from;
    n.to = to;
    n.attackers = attackers;
    n.defenders = g.RegArmy[size_t(to)];
    n.multiplier = multiplier;
    n.attackerNation = NationOf(g, from);
    n.defenderNation = NationOf(g, to);
    return n;
}

// Takes the player as the attacker without checking, and reads the defender from RegOrigColor
// where OpenBattle goes by the region's present colour.
BattleNote EventLog::OpenSend(const GameScript& g, int32_t from, int32_t to, int32_t attackers,
                              int32_t multiplier) const {
    BattleNote n;
    n.active = true;
    n.way = BattleWay::Send;
    n.from = from;
    n.to = to;
    n.attackers = attackers;
    n.defenders = g.RegArmy[size_t(to)];
    n.multiplier = multiplier;
    n.attackerNation = g.MyColorIndex;
    n.defenderNation = g.ColorToNationID(ToColor(g.RegOrigColor[size_t(to)]));
    return n;
}

void EventLog::CloseBattle(const GameScript& g, const BattleNote& note, int32_t survivors) {
    if (!note.active) return;
    Event e;
    e.kind = EventKind::Battle;
    e.way = note.way;
    e.cause = Cause::Conquest;
    e.won = survivors > 0;
    e.region = note.to;
    e.from = note.from;
    e.attackers = note.attackers;
    e.defenders = note.defenders;
    e.multiplier = note.multiplier;
    e.survivors = survivors;
    e.attackerLosses = note.attackers - survivors;
    // After a win the region's army is no longer the defenders', so none are left. When 30 attack
    // 50 and fail with 20 defenders left, each side has lost 30.
    e.defendersLeft = e.won ? 0 : g.RegArmy[size_t(note.to)];
    e.defenderLosses = note.defenders - e.defendersLeft;

    if (note.way != BattleWay::Computer) {
        // The player's own battle, fought during the player's turn.
        e.nation = note.defenderNation;
        // The taken region must already carry its new colour, or its old nation would still seem
        // to hold it.
        e.lastRegion = e.won && HoldsNoRegion(g, note.defenderNation);
        e.won ? ++tally_.battlesWon : ++tally_.battlesLost;
        tally_.troopsLost += e.attackerLosses;
        tally_.enemyTroopsKilled += e.defenderLosses;
        if (e.won) ++tally_.regionsTaken;
        if (e.lastRegion) ++tally_.nationsDefeated;
        ++playerBattles_;
        lastPlayerBattle_ = e;
        Add(e);
        // A won battle makes two entries, the fight first and then the region.
        if (e.won) {
            Event gained = e;
            gained.kind = EventKind::RegionGained;
            gained.troops = survivors;
            Add(gained);
        }
        return;
    }

    // A computer nation attacked one of the player's regions.
    e.nation = note.attackerNation;
    ++turn_.attacks;
    // Here the player defends, so the defender's losses are the player's own; in the branch above
    // they were the enemy's.
    turn_.troopsLost += e.defenderLosses;
    tally_.troopsLost += e.defenderLosses;
    tally_.enemyTroopsKilled += e.attackerLosses;
    if (!e.won) {
        ++turn_.attacksHeld;
        ++tally_.defencesWon;
        // Nothing changed hands, so a held attack is routine and gives way first when the log
        // fills up.
        Add(e, true);
        return;
    }
    ++tally_.defencesLost;
    ++tally_.regionsLost;
    ++turn_.regionsLost;
    Add(e);
    Event lost = e;
    lost.kind = EventKind::RegionLost;
    lost.troops = e.defenders;
    Add(lost);
}

// Call before the uprising is applied, since the owner and army are read as they were. It concerns
// the player who holds the region, or whose native region rises under another nation.
void EventLog::NoteUprising(const GameScript& g, int32_t r) {
    const bool owned = Players(g, r);
    const bool native = g.RegNativeColor[size_t(r)] == g.MyColor;
    if (!owned && !native) return;
    const int32_t army = g.RegArmy[size_t(r)];
    Event e;
    e.kind = EventKind::Uprising;
    e.cause = Cause::Uprising;
    e.region = r;
    if (owned && native) {
        // A home region only loses half its troops.
        e.nation = g.MyColorIndex;
        // The loss is rounded up: an army of 7 loses 4 and keeps 3.
        e.troops = army - army / 2;
        turn_.troopsLost += e.troops;
        tally_.troopsLost += e.troops;
        Add(e);
        return;
    }
    if (owned) {
        e.nation = g.ColorToNationID(g.RegNativeColor[size_t(r)]);
        e.troops = army;
        ++turn_.regionsLost;
        turn_.troopsLost += army;
        ++tally_.regionsLost;
        tally_.troopsLost += army;
        Add(e);
        // Logged again under a second kind with the same numbers, so the loss stands beside its
        // cause.
        e.kind = EventKind::RegionLost;
        Add(e);
        return;
    }
    e.nation = NationOf(g, r);
    // Half of the holder's army is counted for the player, rounded down: 7 gives 3.
    e.troops = army / 2;
    ++turn_.regionsGained;
    turn_.troopsReceived += e.troops;
    Add(e);
    e.kind = EventKind::RegionGained;
    Add(e);
}

void EventLog::NoteAllianceBroken(const GameScript& g, Color ally) {
    Event e;
    e.kind = EventKind::AllianceBroken;
    e.nation = g.ColorToNationID(ally);
    ++turn_.alliancesBroken;
    Add(e);
}

EmpireNote EventLog::EmpireBefore(const GameScript& g) const { return {g.empireEmerging, g.EmpireColor}; }

// Compares the game with the note from EmpireBefore. One empire replacing another logs a fall and
// then a rise; the same empire before and after logs nothing.
void EventLog::EmpireAfter(const GameScript& g, const EmpireNote& before) {
    const bool now = g.empireEmerging;
    const bool changed = now && before.emerging && g.EmpireColor != before.colour;
    if (before.emerging && (!now || changed)) {
        Event e;
        e.kind = EventKind::EmpireFalling;
        e.nation = g.ColorToNationID(before.colour);
        e.player = before.colour == g.MyColor;
        Add(e);
    }
    if (now && (!before.emerging || changed)) {
        Event e;
        e.kind = EventKind::EmpireRising;
        e.nation = g.ColorToNationID(g.EmpireColor);
        e.player = g.EmpireColor == g.MyColor;
        Add(e);
    }
}

void EventLog::NoteStronghold(const GameScript& g, int32_t r, bool built) {
    if (Players(g, r)) return;
    bool borders = false;
    // One neighbour in the player's hands is enough; strongholds farther away are not logged.
    for (int32_t j : g.Territory[size_t(r)]) borders = borders || Players(g, j);
    if (!borders) return;
    Event e;
    e.kind = built ? EventKind::StrongholdBuilt : EventKind::StrongholdRazed;
    e.region = r;
    e.nation = NationOf(g, r);
    Add(e);
}

// Call before the armies are set to the mean. Armies of 10 and 4 with a mean of 7 count -3 and +3,
// so a share between two of the player's regions adds nothing.
void EventLog::NoteShare(const GameScript& g, int32_t a, int32_t b, int32_t mean) {
    if (Players(g, a)) turn_.troopsReceived += int64_t(mean) - g.RegArmy[size_t(a)];
    if (Players(g, b)) turn_.troopsReceived += int64_t(mean) - g.RegArmy[size_t(b)];
}

}  // namespace conquest
