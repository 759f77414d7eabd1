// The world history: replayed at any turn it gives the world the game had then, it survives a
// save and load of the same game (and only of the same game), it stays within its bytes, and its
// timeline marks what happened to the player.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "PlayWorld.h"
#include "drive/Sim.h"
#include "info/FilmText.h"
#include "info/WorldHistory.h"
#include "platform/HistoryStore.h"

namespace conquest {
namespace {

// What the live game showed after a turn.
struct Frame {
    // One nation index per region; a value of kHistoryNations or more belongs to no counted
    // nation, and the totals leave it out.
    std::vector<uint8_t> holders;
    std::array<int64_t, kHistoryNations> troops{};
};

// Holders come from the history's own reading of the game, but troops are summed here straight
// from RegArmy, so the cursor's totals are checked against a separate count.
Frame Snapshot(const GameScript& g) {
    Frame f;
    f.holders.resize(size_t(g.RegN));
    WorldHistory::Holders(g, f.holders.data());
    for (int32_t r = 0; r < g.RegN; ++r)
        if (f.holders[size_t(r)] < kHistoryNations) f.troops[f.holders[size_t(r)]] += g.RegArmy[size_t(r)];
    return f;
}

// Plays `turns` idle turns and keeps every turn's frame by turn number.
void Play(GameScript& g, int32_t turns, std::map<int32_t, Frame>& frames) {
    // The starting turn is kept as well, so 40 turns give 41 frames, 0 to 40.
    frames[g.record.turn] = Snapshot(g);
    for (int32_t t = 0; t < turns; ++t) {
        PlayTurn(g, false);
        frames[g.record.turn] = Snapshot(g);
    }
}

// Each turn in `order` needs an entry in `frames`, since at() throws on a missing one. A failed
// ASSERT leaves this helper, not the test that called it.
void ExpectReplays(const WorldHistory& h, const std::map<int32_t, Frame>& frames, const std::vector<int32_t>& order) {
    // One cursor serves the whole order, so each Seek starts from wherever the last one ended; a
    // fresh cursor per turn would not test moving backwards.
    HistoryCursor c(h);
    for (int32_t t : order) {
        c.Seek(t);
        ASSERT_EQ(c.Turn(), t);
        const Frame& f = frames.at(t);
        ASSERT_EQ(c.Holders(), f.holders) << "turn " << t;
        // Regions are recounted from the frame's holders, so totals that the cursor let drift
        // while moving would show.
        std::array<int32_t, kHistoryNations> regions{};
        for (uint8_t n : f.holders)
            if (n < kHistoryNations) ++regions[n];
        EXPECT_EQ(c.Regions(), regions) << "turn " << t;
        EXPECT_EQ(c.Troops(), f.troops) << "turn " << t;
    }
}

TEST(WorldHistory, ReplaysEveryTurnForwardBackAndOutOfOrder) {
    PlayWorld w(1, 7);
    std::map<int32_t, Frame> frames;
    Play(w.g(), 40, frames);
    const WorldHistory& h = w.g().history;
    EXPECT_EQ(h.FirstTurn(), 0);
    EXPECT_EQ(h.LastTurn(), 40);
    std::vector<int32_t> order;
    // Three passes: every turn forward, then back by threes (40, 37, down to 1), then jumps both
    // ways that include the two ends.
    for (int32_t t = 0; t <= 40; ++t) order.push_back(t);
    for (int32_t t = 40; t >= 0; t -= 3) order.push_back(t);
    for (int32_t t : {17, 2, 39, 0, 40, 21}) order.push_back(t);
    ExpectReplays(h, frames, order);

    // A turn's changes name the holder before and after, as the frames do.
    HistoryCursor c(h);
    // Starts at 1 because turn 0 has no frame before it to compare with.
    for (int32_t t = 1; t <= 40; ++t) {
        c.Seek(t);
        for (const HistoryCursor::Change& ch : c.Changes()) {
            EXPECT_EQ(frames.at(t - 1).holders[size_t(ch.region)], ch.former);
            EXPECT_EQ(frames.at(t).holders[size_t(ch.region)], ch.holder);
        }
        // The loop above shows that the listed changes are right; the equal count catches one that
        // was left out.
        size_t differ = 0;
        for (size_t r = 0; r < frames.at(t).holders.size(); ++r)
            differ += frames.at(t).holders[r] != frames.at(t - 1).holders[r];
        EXPECT_EQ(c.Changes().size(), differ) << "turn " << t;
    }
}

TEST(WorldHistory, RecordingChangesNoStateAndDrawsNothing) {
    PlayWorld a(1, 3);
    for (int32_t t = 0; t < 5; ++t) PlayTurn(a.g(), false);
    // Both are taken before the calls below: a recorder that drew from the game's generator would
    // alter every turn that follows.
    const uint64_t before = FullStateHash(a.g());
    const uint64_t draws = a.g().random.Draws();
    a.g().history.EndTurn(a.g());  // out of step: it begins afresh, still only reading
    a.g().history.Begin(a.g(), a.g().record.turn);
    EXPECT_EQ(FullStateHash(a.g()), before);
    EXPECT_EQ(a.g().random.Draws(), draws);
}

TEST(WorldHistory, SavedAndLoadedWithTheGameMidTurnToo) {
    // These outlive the world that saves, so the second world can get the game from nothing but
    // the saved preferences and the stored history.
    MemoryHistoryStore store;
    MemoryPreferenceStore prefs;
    std::map<int32_t, Frame> frames;
    std::vector<uint8_t> blob;
    {
        PlayWorld w(1, 5);
        w.g().historyStore = &store;
        Play(w.g(), 12, frames);
        // frames[12] was taken before this, so the saved map and the history's last turn may
        // disagree on region 12, and the load must still accept the history.
        w.Give(12, w.g().MyColorIndex);  // the player's conquest after the last turn, before the save
        w.g().SaveGame();
        prefs.Replace(w.prefs.Values());
        ASSERT_TRUE(store.Load(blob));
        EXPECT_LE(blob.size(), w.g().history.StoredBytes());
    }
    // Built with another second argument than the saved world, so the replay cannot match merely
    // because both began alike.
    PlayWorld back(1, 9);
    back.prefs.Replace(prefs.Values());
    back.g().historyStore = &store;
    ASSERT_TRUE(back.g().LoadGame());
    EXPECT_EQ(back.g().history.FirstTurn(), 0);
    EXPECT_EQ(back.g().history.LastTurn(), 12);
    ExpectReplays(back.g().history, frames, {0, 6, 12, 3});
    // The next turn's delta holds the conquest made before the save.
    PlayTurn(back.g(), false);
    frames[13] = Snapshot(back.g());
    // Going back from 13 to 12 must also undo the conquest that turn 13's delta holds.
    ExpectReplays(back.g().history, frames, {13, 12});
}

TEST(WorldHistory, ALoadThatIsNotTheSavedWorldStartsAtItsTurn) {
    struct Case {
        const char* what;
        // Gets the saved preferences and a copy of the stored history, and may spoil either; an
        // emptied copy stands for no history at all.
        std::function<void(MemoryPreferenceStore&, std::vector<uint8_t>&)> spoil;
    };
    // The first three cases harm the history, the last two the save. Eight turns are played, so a
    // TurnNumber of 11 contradicts a history that ends at 8.
    const std::vector<Case> cases = {
        {"no history stored", [](MemoryPreferenceStore&, std::vector<uint8_t>& b) { b.clear(); }},
        {"a byte of it damaged", [](MemoryPreferenceStore&, std::vector<uint8_t>& b) { b[b.size() / 2] ^= 0x10; }},
        {"cut short", [](MemoryPreferenceStore&, std::vector<uint8_t>& b) { b.resize(b.size() - 9); }},
        {"another holder in the save",
         [](MemoryPreferenceStore& p, std::vector<uint8_t>&) {
             // The modulo keeps the index a valid nation (159 becomes 0), so the save still loads
             // and merely names a different holder.
             p.SetInt("RegCurrentColorIndex20", (p.GetInt("RegCurrentColorIndex20") + 1) % kNationCount);
         }},
        {"another turn in the save", [](MemoryPreferenceStore& p, std::vector<uint8_t>&) { p.SetInt("TurnNumber", 11); }},
    };
    for (const Case& c : cases) {
        MemoryHistoryStore store;
        PlayWorld w(1, 5);
        w.g().historyStore = &store;
        for (int32_t t = 0; t < 8; ++t) PlayTurn(w.g(), false);
        w.g().SaveGame();
        std::vector<uint8_t> blob;
        ASSERT_TRUE(store.Load(blob));
        c.spoil(w.prefs, blob);
        MemoryHistoryStore spoilt;
        if (!blob.empty()) spoilt.Save(blob);

        PlayWorld back(1, 9);
        back.prefs.Replace(w.prefs.Values());
        back.g().historyStore = &spoilt;
        // The load itself must succeed in every case: a history that does not fit costs the past
        // turns, never the game.
        ASSERT_TRUE(back.g().LoadGame()) << c.what;
        // First and last turn equal means that the history was begun anew at the loaded turn, with
        // nothing before it.
        EXPECT_EQ(back.g().history.FirstTurn(), back.g().record.turn) << c.what;
        EXPECT_EQ(back.g().history.LastTurn(), back.g().record.turn) << c.what;
        std::map<int32_t, Frame> frames;
        Play(back.g(), 2, frames);
        // After two more turns, record.turn - 2 is the turn of the load, so this checks the new
        // starting point and the latest turn.
        ExpectReplays(back.g().history, frames, {back.g().record.turn - 2, back.g().record.turn});
    }
}

TEST(WorldHistory, StaysWithinItsBytesByFoldingTheOldestTurns) {
    PlayWorld w(1, 11);
    WorldHistory& h = w.g().history;
    h.SetCapacity(3000);
    // Begun again after the capacity is set, so the whole recording runs under the small limit.
    h.Begin(w.g(), 0);
    std::map<int32_t, Frame> frames;
    Play(w.g(), 120, frames);
    EXPECT_LE(h.DeltaBytes(), 3000u);
    // Shows that folding did happen; without it the byte limit would have been met by a game too
    // short to test it.
    EXPECT_GT(h.FirstTurn(), 0);
    EXPECT_EQ(h.LastTurn(), 120);
    std::vector<int32_t> order;
    // Begins at FirstTurn, since folded turns can no longer be sought although `frames` still has
    // them. Steps of 7 may miss 120, so it is added, followed by a jump back to the oldest turn.
    for (int32_t t = h.FirstTurn(); t <= 120; t += 7) order.push_back(t);
    order.push_back(120);
    order.push_back(h.FirstTurn());
    ExpectReplays(h, frames, order);
}

TEST(WorldHistory, TimelineMarksGainsLossesAlliancesAndTheEnd) {
    PlayWorld w(1, 2);
    GameScript& g = w.g();
    const int32_t me = g.MyColorIndex;
    // Gives the timeline a turn to compare with; edits made after it are marked at the turn played
    // next, here turn 2.
    PlayTurn(g, false);  // turn 1
    // Turn 2: the player takes five regions of the row below and allies with nation 5.
    for (int32_t r = 32; r < 37; ++r) w.Give(r, me);
    g.myAllies[0] = g.NationsColors[5];
    PlayTurn(g, false);
    // Turn 3: the alliance ends; turn 4: the player loses everything.
    g.myAllies[0] = g.NullColor;
    PlayTurn(g, false);
    for (int32_t r = 0; r < g.RegN; ++r)
        if (g.RegionIs(r, g.MyColor)) w.Give(r, 7);
    PlayTurn(g, false);

    using K = HistoryMarker::Kind;
    // Kind, turn and nation must all match, so a marker placed a turn early or late does not
    // count.
    auto has = [&](K kind, int32_t turn, int32_t nation) {
        for (const HistoryMarker& m : TimelineMarkers(g.history, me))
            if (m.kind == kind && m.turn == turn && m.nation == nation) return true;
        return false;
    };
    EXPECT_TRUE(has(K::Gain, 2, me));
    EXPECT_TRUE(has(K::AllianceMade, 2, 5));
    EXPECT_TRUE(has(K::AllianceEnded, 3, 5));
    EXPECT_TRUE(has(K::Loss, 4, me));
    EXPECT_TRUE(has(K::Defeat, 4, me));
    const std::vector<HistoryMarker> markers = TimelineMarkers(g.history, me);
    // Turns may repeat but not go back: turn 4 alone has both a loss and the defeat.
    for (size_t i = 1; i < markers.size(); ++i) EXPECT_LE(markers[i - 1].turn, markers[i].turn);
    for (const HistoryMarker& m : markers)
        if (m.kind == K::Gain && m.turn == 2) {
            // At least five, not exactly: regions that change hands during the turn itself may add
            // to those given.
            EXPECT_GE(m.count, 5);
        }
}

}  // namespace
}  // namespace conquest

namespace conquest {
namespace {

TEST(FilmText, CountsTurnsAsMonthsOfYears) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "January, Year 1"}, {11, "December, Year 1"}, {12, "January, Year 2"}, {301, "February, Year 26"}};
    // Turn 0 is the first month of year 1, so the month is turn % 12 and the year turn / 12 + 1:
    // 301 is 25 * 12 + 1, February of year 26.
    for (const auto& [turn, text] : cases) EXPECT_EQ(TurnDateText(turn), text) << turn;
    EXPECT_EQ(TurnCounterText(30), "Turn 30");
}

}  // namespace
}  // namespace conquest
