// Watching the world: a copy of a game plays exactly the turns the game would have, its history
// continues the game's, and today's world is one world a date and another the next.
#include <gtest/gtest.h>

#include "PlayWorld.h"
#include "drive/Sim.h"
#include "drive/WatchWorld.h"
#include "info/DailyWorld.h"
#include "shell/FilmScript.h"

namespace conquest {
namespace {

// Game and copy advance in lockstep and are compared after each turn, so a failure names the first
// turn at which they part.
TEST(WorldWatch, ACopyPlaysTheTurnsTheGameWouldHave) {
    PlayWorld w(1, 4);
    for (int32_t t = 0; t < 6; ++t) PlayTurn(w.g(), false);
    w.g().RegArmy[50] += 1000;
    w.g().BuildStronghold(50);  // a stronghold and an ally come along
    w.g().myAllies[2] = w.g().NationsColors[9];
    // The copy is taken after the edits above, so they must travel with it; fifteen further turns
    // then show that they also act alike in both.
    WorldWatch watch(w.map, w.g());
    EXPECT_EQ(FullStateHash(watch.g()), FullStateHash(w.g()));
    for (int32_t t = 0; t < 15; ++t) {
        PlayTurn(w.g(), false);
        watch.Play(1);
        ASSERT_EQ(FullStateHash(watch.g()), FullStateHash(w.g())) << "turn " << t + 1;
    }
    // The copy was made at turn 6, yet its history begins at 0: it carries the game's earlier
    // turns and then adds its own, up to turn 21.
    EXPECT_EQ(watch.History().FirstTurn(), 0);
    EXPECT_EQ(watch.History().LastTurn(), w.g().history.LastTurn());
}

TEST(WorldWatch, TheGameKeepsItsEndWhileTheCopyPlaysOn) {
    PlayWorld w(1, 4);
    for (int32_t r = 0; r < w.g().RegN; ++r)
        if (w.g().RegionIs(r, w.g().MyColor)) w.Give(r, 30);
    PlayTurn(w.g(), false);
    ASSERT_TRUE(w.g().youLost);
    // Hashed before the copy is built, so the last check covers both the copying and the twenty
    // turns played on it.
    const uint64_t before = FullStateHash(w.g());
    WorldWatch watch(w.map, w.g());
    watch.Play(20);
    // The copied game was already lost, so a copy that stopped at the game's end would fall short
    // of these twenty turns.
    EXPECT_EQ(watch.History().LastTurn(), w.g().record.turn + 20);
    EXPECT_EQ(FullStateHash(w.g()), before);
}

TEST(DailyWorld, OneWorldADateAndAnotherTheNext) {
    DailyWorld a, b, next;
    ASSERT_TRUE(DailyWorldOf(2027, 1, 4, a));
    ASSERT_TRUE(DailyWorldOf(2027, 1, 4, b));
    ASSERT_TRUE(DailyWorldOf(2027, 1, 5, next));
    EXPECT_EQ(DailyDateText(a), "2027-01-04");
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.selectedID, b.selectedID);
    // Just the seeds are held to differ between dates; with 160 nations to choose from, two dates
    // may well select the same one.
    EXPECT_NE(a.seed, next.seed);
    // The ID counts from 1 while MyColorIndex counts from 0, so 1 to 160 become indexes 0 to 159
    // once the world is started.
    EXPECT_GE(a.selectedID, 1);
    EXPECT_LE(a.selectedID, 160);
    for (auto [y, m, d] : {std::array{2027, 2, 29}, std::array{2027, 13, 1}, std::array{2027, 4, 31}, std::array{0, 1, 1}})
        EXPECT_FALSE(DailyWorldOf(y, m, d, next)) << y << "-" << m << "-" << d;
    // 2028 is a leap year, 2027 above is not. This call also refills next, so the world started
    // from it further down is that of 29 February 2028.
    EXPECT_TRUE(DailyWorldOf(2028, 2, 29, next));

    // Two games, one played before: the day's world is the same in both.
    PlayWorld fresh(1, 11), played(5, 99);
    for (int32_t t = 0; t < 5; ++t) PlayTurn(played.g(), false);
    StartDailyWorld(fresh.g(), a);
    StartDailyWorld(played.g(), a);
    EXPECT_EQ(FullStateHash(fresh.g()), FullStateHash(played.g()));
    EXPECT_EQ(fresh.g().MyColorIndex, a.selectedID - 1);
    // A turn played in each must agree again, which would bring out leftovers of the earlier game
    // that affect play.
    PlayTurn(fresh.g(), false);
    PlayTurn(played.g(), false);
    EXPECT_EQ(FullStateHash(fresh.g()), FullStateHash(played.g()));
    PlayWorld other(1, 11);
    StartDailyWorld(other.g(), next);
    EXPECT_NE(FullStateHash(other.g()), FullStateHash(fresh.g()));

    const std::string card = DailyCardText(fresh.g(), a);
    EXPECT_NE(card.find("2027-01-04"), std::string::npos) << card;
    EXPECT_NE(card.find(fresh.g().CountryName[size_t(fresh.g().MyColorIndex)]), std::string::npos) << card;
    // The singular is right because fresh has played exactly one turn since its daily world began.
    EXPECT_NE(card.find("1 turn,"), std::string::npos) << card;
}

}  // namespace
}  // namespace conquest

namespace conquest {
namespace {

TEST(FilmButtons, AskTheHostOnceAndKeepWatchingShowsWhenTheGameIsOver) {
    PlayWorld w(1, 4);
    Game& game = *w.game;
    ASSERT_TRUE(game.film);
    struct Case {
        const char* path;
        FilmRequest request;
    };
    w.g().OpenCloseMenu();  // the menu's buttons
    game.Frame(1.0f / 60);
    for (const Case& c : {Case{"InputCanvas/EscapeMenu/WatchWorldButton", FilmRequest::WatchWorld},
                          Case{"InputCanvas/EscapeMenu/TodaysWorldButton", FilmRequest::TodaysWorld}}) {
        ASSERT_TRUE(game.Click(c.path)) << c.path;
        // Take hands over the waiting request and clears it, so one click is acted on once.
        EXPECT_EQ(game.film->Take(), c.request) << c.path;
        EXPECT_EQ(game.film->Take(), FilmRequest::None) << "taken once";
    }
    // The menu's timelapse shows once a turn was played.
    EXPECT_FALSE(w.tree().Get(w.tree().Find("InputCanvas/EscapeMenu/TimelapseButton"))->ActiveSelf());
    // OpenCloseMenu toggles, so this closes the menu before the turn; NextTurn does nothing to the
    // world while it is open.
    w.g().OpenCloseMenu();
    PlayTurn(w.g(), false);
    w.g().OpenCloseMenu();
    game.Frame(1.0f / 60);
    EXPECT_TRUE(game.Click("InputCanvas/EscapeMenu/TimelapseButton"));
    EXPECT_EQ(game.film->Take(), FilmRequest::Timelapse);

    DisplayObject* keep = w.tree().Get(w.tree().Find("InputCanvas/GameSummary/KeepWatchingButton"));
    EXPECT_FALSE(keep->ActiveSelf());
    // The flag is set by hand, without a turn; the button has to follow it at the next frame.
    w.g().gameOver = true;
    game.Frame(1.0f / 60);
    EXPECT_TRUE(keep->ActiveSelf());
}

}  // namespace
}  // namespace conquest
