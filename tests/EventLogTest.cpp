// The event log: every change of the player's land and troops over a turn is accounted for, the
// player's own battles carry both sides' numbers, and the rare events are recorded where they act.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "PlayWorld.h"
#include "TurnSupport.h"
#include "info/EventLog.h"

namespace conquest {
namespace {

// Checks the event log against the game state it describes, from whole seeded turns down to single
// calls of its recording hooks. BeginTurn starts a fresh list and fresh turn totals, the game's
// steps then add events in the order they act, and Tally keeps running over the whole game. Most
// tests therefore begin a turn, run one step and compare the events with regions and armies. The
// last part replaces the global allocation functions to show that recording takes no heap memory,
// and then fills the log to see which events give way.
int32_t CountKind(const EventLog& log, EventKind kind) {
    int32_t n = 0;
    for (int32_t i = 0; i < log.Count(); ++i) n += log[i].kind == kind;
    return n;
}

// Works as a ledger: counts taken before the turn, adjusted by the turn's totals, must equal the
// counts taken after it. A change of land or troops that bypasses the log makes the sums fail on
// the very turn it happens.
TEST(EventLog, TheTurnsTotalsAccountForEveryChangeOfThePlayersLandAndTroops) {
    // An idle player in a seeded game: the computer nations take its regions turn by turn.
    for (uint64_t seed : {1u, 2u}) {
        PlayWorld w(1, seed);
        GameScript& g = w.g();
        int32_t conquests = 0;
        for (int turn = 0; turn < 200 && !g.youLost; ++turn) {
            const int32_t regionsBefore = PlayerRegions(g);
            const int64_t troopsBefore = PlayerTroops(g);
            g.NextTurn();
            const TurnSummary& t = g.events.Turn();
            ASSERT_TRUE(t.ended);
            ASSERT_EQ(t.regionsAtStart, regionsBefore);
            ASSERT_EQ(t.troopsAtStart, troopsBefore);
            ASSERT_EQ(PlayerRegions(g), regionsBefore - t.regionsLost + t.regionsGained) << "turn " << turn;
            ASSERT_EQ(PlayerTroops(g), troopsBefore + t.troopsGrown + t.troopsReceived - t.troopsLost)
                << "turn " << turn;
            // No event may have been dropped, since the next check counts RegionLost entries in
            // the list and compares them with the total.
            ASSERT_EQ(t.dropped, 0);
            ASSERT_EQ(CountKind(g.events, EventKind::RegionLost), t.regionsLost);
            for (int32_t i = 0; i < g.events.Count(); ++i) {
                const Event& e = g.events[i];
                // Regions can also be lost to causes other than an attack, such as an uprising,
                // and those carry no battle numbers to check.
                if (e.kind != EventKind::RegionLost || e.cause != Cause::Conquest) continue;
                ++conquests;
                EXPECT_GE(e.nation, 0);
                EXPECT_NE(e.nation, g.MyColorIndex);
                // In a conquest the player loses the entire garrison, so the troops lost equal the
                // defenders. The event is told from the attacker's side, hence won is true
                // although the player lost the region.
                EXPECT_EQ(e.troops, e.defenders);
                EXPECT_TRUE(e.won);
                EXPECT_GE(e.attackers, 1);
                EXPECT_EQ(e.attackerLosses, e.attackers - e.survivors);
            }
        }
        EXPECT_GT(conquests, 0) << "seed " << seed << ": the game never took a region from the player";
        EXPECT_GE(g.events.Tally().regionsLost, conquests) << "the tally runs over the whole game";
    }
}

TEST(EventLog, ThePlayersSendBattleCarriesBothSides) {
    // Portugal's region 8 borders Spain's region 9.
    struct Case {
        int32_t sent, defenders;
        bool won;
    } cases[] = {{900, 1, true}, {1, 900, false}};
    // The two lopsided orders give one sure kind of result each, and the event must match the
    // board in both. After a win the survivors garrison region 9 and no defenders are left; after
    // a defeat the survivors are 0, so the loss is the whole order, and the region's army is what
    // the defenders kept.
    for (const Case& c : cases) {
        PlayWorld w;
        GameScript& g = w.g();
        g.RegArmy[8] = 1000;
        g.RegArmy[9] = c.defenders;
        w.Tap(8);
        w.Tap(9);
        ASSERT_TRUE(g.troopsMenuOpen);
        g.troopsToSend = c.sent;
        w.Click(g.SendButton);
        ASSERT_EQ(g.events.PlayerBattles(), 1u);
        const Event& e = g.events.LastPlayerBattle();
        EXPECT_EQ(e.way, BattleWay::Send);
        EXPECT_EQ(e.won, c.won);
        EXPECT_EQ(e.won, g.RegionIs(9, g.MyColor));
        EXPECT_EQ(e.region, 9);
        EXPECT_EQ(e.nation, 1) << "Spain";
        EXPECT_EQ(e.attackers, c.sent);
        EXPECT_EQ(e.defenders, c.defenders);
        EXPECT_EQ(e.survivors, c.won ? g.RegArmy[9] : 0);
        EXPECT_EQ(e.defendersLeft, c.won ? 0 : g.RegArmy[9]);
        EXPECT_EQ(e.attackerLosses, c.sent - e.survivors);
        EXPECT_EQ(e.defenderLosses, c.defenders - e.defendersLeft);
        const GameTally& tally = g.events.Tally();
        EXPECT_EQ(tally.battlesWon, c.won ? 1 : 0);
        EXPECT_EQ(tally.battlesLost, c.won ? 0 : 1);
        // The tally counts the player's own losses here, which are the attacker's, and not those
        // of the defenders.
        EXPECT_EQ(tally.troopsLost, e.attackerLosses);
        EXPECT_EQ(CountKind(g.events, EventKind::RegionGained), c.won ? 1 : 0);
    }
}

TEST(EventLog, TakingANationsLastRegionDefeatsIt) {
    PlayWorld w;
    GameScript& g = w.g();
    // Every region of Spain except 9 is handed to nation 2, so that taking region 9 leaves Spain
    // without land. Region 9 is also emptied, which makes the attack of 900 a near formality.
    const int32_t spain = 1;
    for (int32_t r = 0; r < g.RegN; ++r)
        if (g.RegionIs(r, g.NationsColors[spain]) && r != 9) g.PaintRegion(r, g.NationsColors[2]);
    g.FindRivals();
    g.RegArmy[8] = 1000;
    g.RegArmy[9] = 0;
    w.Tap(8);
    w.Tap(9);
    g.troopsToSend = 900;
    w.Click(g.SendButton);
    ASSERT_TRUE(g.RegionIs(9, g.MyColor));
    EXPECT_TRUE(g.events.LastPlayerBattle().lastRegion);
    EXPECT_EQ(g.events.Tally().nationsDefeated, 1);
}

TEST(EventLog, ADraggedArmysBattleIsThePlayers) {
    PlayWorld w;
    GameScript& g = w.g();
    g.RegArmy[7] = 400;
    g.RegArmy[8] = 500;
    g.RegArmy[9] = 3;
    // A sixteenth of a second is exact in binary, so repeated steps add up without rounding error.
    constexpr float kDt = 1.0f / 16;
    w.Press(7);
    // The press has to be held for some time before it becomes a drag. The loop waits for the flag
    // instead of assuming the delay, and gives up after 40 steps, which is 2.5 seconds.
    for (int k = 0; k < 40 && !g.armyDragStarted; ++k) w.Step(kDt);
    ASSERT_TRUE(g.armyDragStarted);
    // The drag gathers troops on the way: 400 from region 7 and 500 from region 8 make the 900
    // attackers. The battle is logged as coming from 8, the last own region passed, and not from 7
    // where the drag began.
    for (int32_t r : {8, 9}) {
        w.Over(r);
        w.Steps(5, kDt);
    }
    ASSERT_TRUE(g.draggedArmyAttack);
    // Letting go only registers the release; the battle is looked for after the next step.
    w.Release();
    w.Step(kDt);
    ASSERT_EQ(g.events.PlayerBattles(), 1u);
    const Event& e = g.events.LastPlayerBattle();
    EXPECT_EQ(e.way, BattleWay::Drag);
    EXPECT_EQ(e.from, 8);
    EXPECT_EQ(e.region, 9);
    EXPECT_EQ(e.attackers, 900);
    EXPECT_EQ(e.defenders, 3);
    EXPECT_EQ(e.won, g.RegionIs(9, g.MyColor));
    EXPECT_EQ(e.survivors, e.won ? g.RegArmy[9] : 0);
}

// Both directions are tried between two computer nations, and neither may add an event or raise
// the attack count, even though the attacks themselves take place.
TEST(EventLog, BattlesWithoutThePlayerLeaveNoTrace) {
    PlayWorld w;
    GameScript& g = w.g();
    g.RegArmy[9] = 900;  // Spain, against Italy's region below
    g.events.BeginTurn(g);
    g.GenerateAttack(9, Cell(1, 9));
    g.GenerateAttack(Cell(1, 9), 9);
    EXPECT_EQ(g.events.Count(), 0);
    EXPECT_EQ(g.events.Turn().attacks, 0);
}

TEST(EventLog, UprisingsInThePlayersLand) {
    // A seed whose 832 draws from [0, 8320) hit 1 exactly once, for some region x.
    int32_t x = -1;
    // Each try resets x, so it ends up as the one region hit under the accepted seed. The draw
    // with index i decides region i.
    const uint64_t seed = SeedWhere([&x](Random& r) {
        x = -1;
        for (int32_t i = 0; i < 832; ++i)
            if (r.Range(0, 8320) == 1) {
                if (x >= 0) return false;
                x = i;
            }
        return x >= 0;
    });
    // With 101 troops, each case reports the change as the player feels it. Losing the region
    // costs all 101, halving a home region leaves 50 and so costs 51, and a region that comes back
    // brings the remaining 50.
    struct Case {
        const char* what;
        bool playerHolds, playersNative;
        EventKind change;  // Uprising alone when nothing changes hands
        int32_t troops;
    } cases[] = {
        {"the player's conquest goes back", true, false, EventKind::RegionLost, 101},
        {"a home region only loses half", true, true, EventKind::Uprising, 51},
        {"a home region comes back", false, true, EventKind::RegionGained, 50},
    };
    for (const Case& c : cases) {
        TestWorld w;
        GameScript& g = w.g();
        g.NewGame(1);
        const Color other = g.NationsColors[5];
        // The region x depends on the seed, so its native nation and its holder are set by hand,
        // and the derived indexes are rebuilt to match before the turn begins.
        g.RegNativeColor[size_t(x)] = c.playersNative ? g.MyColor : other;
        g.PaintRegion(x, c.playerHolds ? g.MyColor : other);
        g.RebuildDerivedIndexes();
        g.RegArmy[size_t(x)] = 101;
        g.events.BeginTurn(g);
        g.random.Seed(seed);
        g.Uprising();
        ASSERT_EQ(CountKind(g.events, EventKind::Uprising), 1) << c.what;
        // The Uprising event is recorded first and a change of hands follows it, so the last event
        // shows the change, or the uprising itself when the owner stays the same.
        const Event& e = g.events[g.events.Count() - 1];
        EXPECT_EQ(e.kind, c.change) << c.what;
        EXPECT_EQ(e.region, x) << c.what;
        EXPECT_EQ(e.troops, c.troops) << c.what;
        EXPECT_EQ(g.events.Turn().regionsLost, c.change == EventKind::RegionLost ? 1 : 0) << c.what;
        EXPECT_EQ(g.events.Turn().regionsGained, c.change == EventKind::RegionGained ? 1 : 0) << c.what;
    }
}

TEST(EventLog, EmpiresRiseAndFall) {
    TestWorld w;
    GameScript& g = w.g();
    g.NewGame(1);
    constexpr int32_t kE = 40, kF = 50;
    PaintAll(g, 45);
    // Each detection starts a new turn, so the list holds only what that detection added.
    auto detect = [&] {
        g.events.BeginTurn(g);
        g.DetectEmergingEmpire();
    };
    for (int32_t r = 0; r < 417; ++r) g.PaintRegion(r, g.NationsColors[kE]);
    detect();
    ASSERT_EQ(g.events.Count(), 1);
    EXPECT_EQ(g.events[0].kind, EventKind::EmpireRising);
    EXPECT_EQ(g.events[0].nation, kE);
    EXPECT_FALSE(g.events[0].player);
    detect();
    EXPECT_EQ(g.events.Count(), 0) << "still the same empire";
    // The same 417 regions pass to another nation, so the old empire ends and a new one begins in
    // a single detection. The fall must be listed before the rise.
    for (int32_t r = 0; r < 417; ++r) g.PaintRegion(r, g.NationsColors[kF]);
    detect();
    ASSERT_EQ(g.events.Count(), 2) << "one falls, another rises";
    EXPECT_EQ(g.events[0].kind, EventKind::EmpireFalling);
    EXPECT_EQ(g.events[0].nation, kE);
    EXPECT_EQ(g.events[1].nation, kF);
    for (int32_t r = 0; r < 417; ++r) g.PaintRegion(r, g.MyColor);
    detect();
    ASSERT_EQ(g.events.Count(), 2);
    EXPECT_TRUE(g.events[1].player);
    // Both halves hold exactly 416 of the 832 regions, and neither is more than half. Only the
    // fall of the player's empire is left to report.
    for (int32_t r = 0; r < 416; ++r) g.PaintRegion(r, g.NationsColors[kE]);
    for (int32_t r = 416; r < g.RegN; ++r) g.PaintRegion(r, g.NationsColors[kF]);
    detect();
    ASSERT_EQ(g.events.Count(), 1) << "half the map each: no empire";
    EXPECT_EQ(g.events[0].kind, EventKind::EmpireFalling);
    EXPECT_TRUE(g.events[0].player);
}

TEST(EventLog, AlliancesBrokenByTheAlliesOfAnEmpire) {
    PlayWorld w;
    GameScript& g = w.g();
    g.events.BeginTurn(g);
    g.myAllies[0] = g.SpainColor;
    for (int32_t r = 0; r < 417; ++r) g.PaintRegion(r, g.MyColor);
    // The empire is declared directly instead of being detected, so no EmpireRising event joins
    // the list and the broken alliance stands alone in it.
    g.empireEmerging = true;
    g.EmpireColor = g.MyColor;
    // As the empire the player loses each ally one time in ten: try seeds until Spain leaves.
    const uint64_t seed = SeedWhere([](Random& r) { return r.Range(0, 10) == 1; });
    // Spain is the only ally, so the first draw after seeding is its own.
    g.random.Seed(seed);
    g.ConsiderBreakingAlliance();
    ASSERT_EQ(g.events.Count(), 1);
    EXPECT_EQ(g.events[0].kind, EventKind::AllianceBroken);
    EXPECT_EQ(g.events[0].nation, 1);
}

TEST(EventLog, StrongholdsNextToThePlayersLand) {
    // Region 9 (Spain) borders the player's 8; region 20 borders no region of the player's.
    PlayWorld w;
    GameScript& g = w.g();
    g.RegArmy[8] = 1500;
    g.events.BeginTurn(g);
    // Both regions go through the same building and razing, with 1500 troops to cover the cost of
    // 1000. Only region 9 touches the player's land, so of the five calls in this test just its
    // two are recorded, in the order they happened.
    for (int32_t r : {9, 20}) {
        g.RegArmy[size_t(r)] = 1500;
        g.BuildStronghold(r);
        g.DestroyStronghold(r);
    }
    g.BuildStronghold(8);  // the player's own
    ASSERT_EQ(g.events.Count(), 2);
    EXPECT_EQ(g.events[0].kind, EventKind::StrongholdBuilt);
    EXPECT_EQ(g.events[1].kind, EventKind::StrongholdRazed);
    EXPECT_EQ(g.events[0].region, 9);
    EXPECT_EQ(g.events[0].nation, 1);
}

// Counts the heap allocations of the whole test binary; the recording test reads it around the hooks.
std::atomic<size_t> gAllocations{0};

}  // namespace
}  // namespace conquest

// g++ 12 takes the replaced pair for a mismatch in optimised builds (-Wmismatched-new-delete).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Replacement allocation functions must be declared at global scope, which is why the namespaces
// are closed around them. The default array and container allocations end up here as well. A
// request for 0 bytes is raised to 1, because malloc(0) may return null while operator new must
// not. Running out of memory aborts instead of throwing.
void* operator new(std::size_t n) {
    ++conquest::gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    std::abort();
}
// Memory from the replaced operator new comes from malloc, so it has to go back through free.
void operator delete(void* p) noexcept { std::free(p); }
// The sized form is called by compilers that know the object's size, and it must release memory in
// the same way.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace conquest {
namespace {

TEST(EventLog, RecordingAllocatesNothing) {
    PlayWorld w;
    GameScript& g = w.g();
    g.RegArmy[8] = 50;
    g.RegArmy[9] = 60;
    g.RegStronghold[20] = false;
    g.myAllies[0] = g.SpainColor;
    // A vector is allocated first to prove that the counter works; without that, a count of zero
    // further down could just mean that the replacement was not in use.
    const size_t counted = gAllocations.load();
    { std::vector<int> probe(8); }
    ASSERT_GT(gAllocations.load(), counted) << "the counter sees allocations";
    const size_t before = gAllocations.load();
    g.events.BeginTurn(g);
    g.events.NoteGrowth(g);
    // The hooks are called directly, without running battles, so only the log's own work is
    // measured. Twice the capacity in rounds, each with several events, makes sure that recording
    // into a full log is covered as well as filling it.
    for (int i = 0; i < 2 * EventLog::kCapacity; ++i) {
        const BattleNote a = g.events.OpenBattle(g, 9, 8, 40, 1, BattleWay::Drag);
        g.events.CloseBattle(g, a, i % 2);
        const BattleNote b = g.events.OpenSend(g, 8, 9, 30, 1);
        g.events.CloseBattle(g, b, 0);
        g.events.NoteUprising(g, 8);
        g.events.NoteAllianceBroken(g, g.SpainColor);
        g.events.EmpireAfter(g, EmpireNote{true, g.SpainColor});
        g.events.NoteStronghold(g, 9, true);
        g.events.NoteShare(g, 9, 8, 55);
    }
    g.events.EndTurn(g);
    // The range measured includes starting and ending the turn, not only the events between them.
    EXPECT_EQ(gAllocations.load() - before, 0u);
    EXPECT_EQ(g.events.Count(), EventLog::kCapacity) << "full, and still nothing allocated";
}

TEST(EventLog, RoutineEventsGiveWayWhenTheLogFills) {
    PlayWorld w;
    GameScript& g = w.g();
    g.events.BeginTurn(g);
    // A computer region attacks the player's region 8 with nothing to win: repelled every time.
    g.RegArmy[8] = 1000000;
    g.RegArmy[9] = 1;
    // Repelled attacks are routine events and may fill only the first kRoutineRoom entries. The
    // attack total still counts every one of them, and those without an entry are counted as
    // dropped, so the totals stay right when the list is cut short.
    for (int32_t i = 0; i < EventLog::kCapacity; ++i) {
        // The attacker gets its single soldier back for each round, since a beaten attack spends
        // its troops.
        g.RegArmy[9] = 1;
        g.GenerateAttack(9, 8);
    }
    EXPECT_EQ(g.events.Count(), EventLog::kRoutineRoom);
    EXPECT_EQ(g.events.Turn().attacks, EventLog::kCapacity);
    EXPECT_EQ(g.events.Turn().dropped, EventLog::kCapacity - EventLog::kRoutineRoom);
    // The odds are turned round so that region 8 falls. The loss of a region may use the entries
    // that routine events cannot, so it must appear as the last event although the routine room is
    // full.
    g.RegArmy[8] = 0;
    g.RegArmy[9] = 1000;
    g.GenerateAttack(9, 8);
    ASSERT_TRUE(g.RegionIs(8, g.SpainColor));
    EXPECT_EQ(g.events[g.events.Count() - 1].kind, EventKind::RegionLost) << "a loss still finds room";
}

}  // namespace
}  // namespace conquest
