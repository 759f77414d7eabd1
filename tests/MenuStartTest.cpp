// How play begins from the game menu: closing the opening menu before any game continues as Resume
// would, and Resume and New Game start with no selection left over from before the menu opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SavedWorld.h"

namespace conquest {
namespace {

const char kMenuButton[] = "InputCanvas/Flag/MenuButton";
const char kResume[] = "InputCanvas/EscapeMenu/ResumeButton";
const char kNewGame[] = "InputCanvas/EscapeMenu/NewGameButton";
const char kNextTurn[] = "InputCanvas/NextTurnButton";
const char kGather[] = "InputCanvas/GatherTroopsButton";
const char kStronghold[] = "InputCanvas/StrongholdButton";
const char kCancel[] = "InputCanvas/CancelButton";

void ChooseInMenu(GameScript& g, const std::string& nation) {
    const auto& options = g.CountriesDropdown->dropdown->options;
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i] == nation) g.CountriesDropdown->SetDropdownValue(int32_t(i));
}

void CloseOpeningMenu(TestWorld& w, bool byEscape) {
    if (byEscape) {
        w.game->input.KeyDown(Key::Escape);
        w.game->input.BeginFrame(1.0f / 60);
        w.g().EscapeButtonPress();
    } else {
        ASSERT_TRUE(w.game->Click(kMenuButton));
    }
}

size_t TurnsPlayed(const MemoryLog& log) {
    size_t n = 0;
    for (const std::string& line : log.lines) n += line.rfind("Time elapsed: ", 0) == 0;
    return n;
}

TEST(MenuStart, ClosingTheOpeningMenuWithoutASaveGivesARandomNation) {
    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "menu button");
        TestWorld w(21);
        GameScript& g = w.g();
        const std::vector<int32_t> armies = g.RegArmy;
        CloseOpeningMenu(w, byEscape);
        EXPECT_FALSE(g.escapeMenuOpen);
        ASSERT_TRUE(g.PlayerHasNation());
        EXPECT_EQ(g.MyColor, g.NationsColors[size_t(g.MyColorIndex)]);
        EXPECT_GT(g.RegionsOccupied(g.MyColor), 0);
        EXPECT_EQ(g.RegArmy, armies);  // the start-up world, as Resume leaves it
        EXPECT_TRUE(w.prefs.Values().empty());  // closing writes nothing

        g.canSelect = true;
        ASSERT_TRUE(w.game->Click(kNextTurn));
        EXPECT_EQ(TurnsPlayed(w.log), 1u);
        EXPECT_FALSE(g.youLost);
        EXPECT_TRUE(g.RegionsOccupied(g.MyColor) > 0 || g.gameOver);

        // Open again: now there is a game to save, and closing it is a plain close.
        ASSERT_TRUE(w.game->Click(kMenuButton));
        EXPECT_EQ(w.prefs.GetInt("MyColorIndex"), g.MyColorIndex);
        const int32_t nation = g.MyColorIndex;
        CloseOpeningMenu(w, byEscape);
        EXPECT_FALSE(g.escapeMenuOpen);
        EXPECT_EQ(g.MyColorIndex, nation);
    }
}

TEST(MenuStart, ClosingTheOpeningMenuResumesTheSavedGame) {
    MemoryPreferenceStore kept;
    SavedFields saved;
    {
        TestWorld first(4);
        PlayInto(first.g(), 4);
        first.g().escapeMenuOpen = false;
        ASSERT_TRUE(first.game->Click(kMenuButton));  // opening saves
        saved = TakeFields(first.g());
        kept.Replace(first.prefs.Values());
    }
    TestWorld w(5);
    w.prefs.Replace(kept.Values());
    CloseOpeningMenu(w, false);
    EXPECT_FALSE(w.g().escapeMenuOpen);
    ExpectSameFields(TakeFields(w.g()), saved, false);
}

// The selection as the player leaves it: New Game as Portugal, region 0 selected (its neighbours
// painted, the command buttons shown), then the menu opened, which saves.
struct SelectedThenMenu : TestWorld {
    SelectedThenMenu() : TestWorld(6) {
        ChooseInMenu(g(), "Portugal");
        EXPECT_TRUE(game->Click(kNewGame));
        g().canSelect = true;
        game->Click("Canvas/Buttons/0");
        EXPECT_TRUE(g().targetsRed);
        EXPECT_TRUE(g().GatherTroopsButton->ActiveSelf());
        EXPECT_TRUE(game->Click(kMenuButton));
        EXPECT_TRUE(g().escapeMenuOpen);
    }
};

std::set<int32_t> Painted(GameScript& g) {
    std::set<int32_t> out;
    for (int32_t r = 0; r < g.RegN; ++r)
        if (g.RegionIs(r, g.MoveColor)) out.insert(r);
    return out;
}

TEST(MenuStart, ResumeAndNewGameBeginWithNoSelection) {
    struct Case {
        const char* how;
        const char* nation;  // New Game's choice; none for Resume
        int32_t source;      // one of the player's regions afterwards
    };
    for (const Case& c : {Case{"Resume", nullptr, 0}, Case{"New Game as Spain", "Spain", 9}}) {
        SCOPED_TRACE(c.how);
        SelectedThenMenu w;
        GameScript& g = w.g();
        if (c.nation) {
            ChooseInMenu(g, c.nation);
            ASSERT_TRUE(w.game->Click(kNewGame));
        } else {
            ASSERT_TRUE(w.game->Click(kResume));
        }
        EXPECT_TRUE(Painted(g).empty());
        for (int32_t r = 0; r < g.RegN; ++r) ASSERT_NE(g.ColorToNationID(g.RegionColor(r)), kNoNation) << r;
        EXPECT_FALSE(g.attackPlanned);
        EXPECT_FALSE(g.targetsRed);
        EXPECT_EQ(g.attackInitiator, kNoRegion);
        EXPECT_FALSE(g.GatherTroopsButton->ActiveSelf());
        EXPECT_FALSE(g.StrongholdButton->ActiveSelf());
        EXPECT_FALSE(g.CancelButton->ActiveSelf());

        // Gather pulls the player's troops into the player's new source, and no other nation's.
        const int32_t s = c.source;
        ASSERT_TRUE(g.RegionIs(s, g.MyColor));
        const int32_t portugal0 = g.RegArmy[0], before = g.RegArmy[size_t(s)];
        auto ownTroops = [&g] {
            int64_t sum = 0;
            for (int32_t r = 0; r < g.RegN; ++r) sum += g.RegionIs(r, g.MyColor) ? g.RegArmy[size_t(r)] : 0;
            return sum;
        };
        const int64_t own = ownTroops();
        w.game->Click("Canvas/Buttons/" + std::to_string(s));
        ASSERT_TRUE(g.targetsRed);
        ASSERT_TRUE(w.game->Click(kGather));
        EXPECT_GT(g.RegArmy[size_t(s)], before);
        EXPECT_EQ(ownTroops(), own);
        if (s != 0) {
            EXPECT_EQ(g.RegArmy[0], portugal0);
        }
        EXPECT_TRUE(Painted(g).empty());

        // Stronghold builds on the selected source.
        g.RegArmy[size_t(s)] = 5000;
        w.game->Click("Canvas/Buttons/" + std::to_string(s));
        ASSERT_TRUE(w.game->Click(kStronghold));
        EXPECT_TRUE(g.RegStronghold[size_t(s)]);
        EXPECT_EQ(g.RegArmy[size_t(s)], 4000);

        // Cancel withdraws a selection, and then Next Turn plays.
        w.game->Click("Canvas/Buttons/" + std::to_string(s));
        ASSERT_TRUE(g.attackPlanned);
        ASSERT_TRUE(w.game->Click(kCancel));
        EXPECT_FALSE(g.attackPlanned);
        EXPECT_TRUE(Painted(g).empty());
        ASSERT_TRUE(w.game->Click(kNextTurn));
        EXPECT_EQ(TurnsPlayed(w.log), 1u);
    }
}

}  // namespace
}  // namespace conquest
