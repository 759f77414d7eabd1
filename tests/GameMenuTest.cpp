// The game menu: open, closed and after-the-end states, Escape with the dispatch panel open,
// Resume with and without a saved game, New Game by dropdown option, and Quit.
#include <gtest/gtest.h>

#include "SavedWorld.h"
#include "platform/RecordPreferences.h"

namespace conquest {
namespace {

// Drives the game menu through button clicks and the Escape key, and checks three things side by
// side: whether the menu is shown, what reached the preference store and what became of the game.
// A fresh world starts with the menu open and nothing saved, so whatever turns up in the store
// later comes from the test's own steps. Game state is compared as snapshots from TakeFields,
// taken at one step and matched after another. The last test carries a saved record from one game
// into a second one to act out a restart.
const char kMenuButton[] = "InputCanvas/Flag/MenuButton";
const char kResume[] = "InputCanvas/EscapeMenu/ResumeButton";
const char kNewGame[] = "InputCanvas/EscapeMenu/NewGameButton";
const char kQuit[] = "InputCanvas/EscapeMenu/QuitButton";

// The flag and the display objects are checked separately, since one could change without the
// other. InfoText is skipped, so it may be shown or hidden in either state.
void ExpectMenuShown(const GameScript& g, bool shown) {
    EXPECT_EQ(g.escapeMenuOpen, shown);
    EXPECT_EQ(g.QuitMenu->ActiveSelf(), shown);
    for (ObjId c : g.QuitMenu->Children())
        if (g.tree[c].Name() != "InfoText") {
            EXPECT_EQ(g.tree[c].ActiveSelf(), shown) << g.tree[c].Name();
        }
}

// A new input frame has to begin between the key event and the handler. The press lasts for that
// frame only: after another BeginFrame without a key, the handler finds nothing to do.
void PressEscape(TestWorld& w) {
    w.game->input.KeyDown(Key::Escape);
    w.game->input.BeginFrame(1.0f / 60);
    w.g().EscapeButtonPress();
}

// Gives the position of the first option with this text, or -1 when there is none.
int32_t OptionOf(const GameScript& g, const std::string& name) {
    const auto& options = g.CountriesDropdown->dropdown->options;
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i] == name) return int32_t(i);
    return -1;
}

TEST(GameMenu, OpenAndCloseByButtonSaveOnlyAGameInPlay) {
    TestWorld w;
    GameScript& g = w.g();
    ExpectMenuShown(g, true);

    g.CountriesDropdown->SetDropdownValue(OptionOf(g, "Albania"));
    ASSERT_TRUE(w.game->Click(kNewGame));
    ExpectMenuShown(g, false);
    EXPECT_TRUE(w.prefs.Values().empty());  // New Game saves nothing

    // Switched on by hand, so that the check after the click shows that opening the menu hides an
    // old message.
    g.WinText->SetActive(true);
    ASSERT_TRUE(w.game->Click(kMenuButton));  // opening saves the game
    ExpectMenuShown(g, true);
    EXPECT_FALSE(g.WinText->ActiveSelf());
    EXPECT_EQ(FormatKeys(w.prefs.Values()), kSavedKeyCount);
    // Albania is dropdown option 24, but option 0 is the random choice, so the saved nation is 24
    // - 1 = 23.
    EXPECT_EQ(w.prefs.GetInt("MyColorIndex"), 23);

    // Without this, a dirty flag left by the save on opening could be mistaken for a save on
    // closing.
    w.prefs.ClearDirty();
    const SavedFields open = TakeFields(g);
    ASSERT_TRUE(w.game->Click(kMenuButton));  // closing neither saves nor loads
    ExpectMenuShown(g, false);
    EXPECT_FALSE(w.prefs.Dirty());
    ExpectSameFields(TakeFields(g), open);

    // With the dispatch panel open the menu button does nothing, in either state.
    g.troopsMenuOpen = true;
    g.OpenCloseMenu();
    ExpectMenuShown(g, false);
    EXPECT_FALSE(w.prefs.Dirty());
    // The panel flag is lowered just long enough to open the menu, then raised again, so the last
    // call meets an open menu that it must not close.
    g.troopsMenuOpen = false;
    g.OpenCloseMenu();
    g.troopsMenuOpen = true;
    g.OpenCloseMenu();
    ExpectMenuShown(g, true);
}

TEST(GameMenu, EscapeClosesTheDispatchPanelAndLeavesTheMenuClosed) {
    TestWorld w;
    GameScript& g = w.g();
    // NewGame is called directly here, not through its button, so the menu's flag and objects are
    // closed by hand.
    g.NewGame(24);
    g.escapeMenuOpen = false;
    w.tree().HideWithChildren(g.QuitMenu->Id());
    // The panel as the region click opens it: a target highlighted over its saved tint.
    const int32_t target = 300;
    const Tint owner{0.2f, 0.4f, 0.6f, 1.0f};
    g.SetRegionTint(target, owner);
    g.RegOrigColor[target] = owner;
    // MoveColor now covers the owner's tint. The region can match owner again at the end only if
    // closing the panel puts the saved colour back.
    g.PaintRegion(target, g.MoveColor);
    g.attackedRegion = target;
    g.attackPlanned = true;
    g.troopsMenuOpen = true;
    w.tree().ShowWithChildren(g.ToSendPanel->Id());

    // One press does one job: it closes the panel, and the menu neither opens nor saves.
    PressEscape(w);
    EXPECT_FALSE(g.troopsMenuOpen);
    EXPECT_FALSE(g.attackPlanned);
    EXPECT_FALSE(g.ToSendPanel->ActiveSelf());
    for (ObjId c : g.ToSendPanel->Children()) EXPECT_FALSE(w.tree()[c].ActiveSelf()) << w.tree()[c].Name();
    EXPECT_TRUE(g.RegionTint(target) == owner);
    ExpectMenuShown(g, false);
    EXPECT_TRUE(w.prefs.Values().empty());

    // Without the panel, Escape opens (saving) and closes the menu; no key, no change.
    PressEscape(w);
    ExpectMenuShown(g, true);
    EXPECT_EQ(FormatKeys(w.prefs.Values()), kSavedKeyCount);
    w.game->input.BeginFrame(1.0f / 60);
    g.EscapeButtonPress();
    ExpectMenuShown(g, true);
    PressEscape(w);
    ExpectMenuShown(g, false);
}

TEST(GameMenu, ResumeOnAFirstRunTakesARandomNationWithoutWriting) {
    TestWorld w(21);
    GameScript& g = w.g();
    const std::vector<int32_t> armies = g.RegArmy;
    ASSERT_TRUE(w.game->Click(kResume));
    ExpectMenuShown(g, false);
    // The nation is drawn at random, so only its range is fixed. The colour and the camera target
    // are then checked against whichever index came up.
    ASSERT_GE(g.MyColorIndex, 0);
    ASSERT_LT(g.MyColorIndex, kNationCount);
    EXPECT_EQ(g.MyColor, g.NationsColors[size_t(g.MyColorIndex)]);
    EXPECT_TRUE(g.needToMoveCamera);
    EXPECT_EQ(g.endCam, g.CountriesConturs[size_t(g.MyColorIndex)]->WorldPosition());
    EXPECT_EQ(g.RegArmy, armies);  // the start-up world, as it stood
    EXPECT_FALSE(g.gameOver);
    // A stored MyColorIndex is enough to count as a saved game, so writing one here would turn the
    // next Resume into a load.
    EXPECT_TRUE(w.prefs.Values().empty());
    EXPECT_FALSE(w.prefs.Dirty());
}

TEST(GameMenu, ResumeReloadsWhatOpeningTheMenuSaved) {
    TestWorld w(4);
    GameScript& g = w.g();
    PlayInto(g, 4);
    g.escapeMenuOpen = false;
    g.OpenCloseMenu();
    const SavedFields saved = TakeFields(g);
    // These changes are made in memory after the save. If Resume only closed the menu, the
    // snapshots would differ.
    for (int32_t r = 0; r < 50; ++r) g.PaintRegion(r, g.NationsColors[90]);
    g.RegArmy[3] = 1;
    g.MyColor = g.NationsColors[90];
    ASSERT_TRUE(w.game->Click(kResume));
    ExpectMenuShown(g, false);
    ExpectSameFields(TakeFields(g), saved);
    EXPECT_FALSE(g.gameOver);

    // A saved game that had already been won is detected as won again.
    g.OpenCloseMenu();
    // The store is edited after the menu has opened, because the save on opening would overwrite
    // an earlier edit. The win must then be noticed from the loaded regions alone.
    for (int32_t r = 0; r < g.RegN; ++r) w.prefs.SetInt("RegCurrentColorIndex" + std::to_string(r), 23);
    ASSERT_TRUE(w.game->Click(kResume));
    EXPECT_TRUE(g.youWon);
    EXPECT_TRUE(g.gameOver);
}

TEST(GameMenu, ResumeOfADamagedSaveKeepsTheMenuOpenWithTheMessage) {
    TestWorld w(8);
    GameScript& g = w.g();
    w.prefs.SetInt("MyColorIndex", 3);  // a saved game exists, but holds nothing else
    const SavedFields before = TakeFields(g);
    ASSERT_TRUE(w.game->Click(kResume));
    ExpectMenuShown(g, true);
    EXPECT_TRUE(g.WinText->ActiveSelf());
    EXPECT_EQ(g.WinText->text->text, "Saved game damaged!\nIt could not be loaded.");
    // A load that fails must not leave the game half filled, so the fields have to match the
    // snapshot from before the click.
    ExpectSameFields(TakeFields(g), before);
    EXPECT_FALSE(g.needToMoveCamera);

    // Quitting now keeps the damaged save for inspection instead of writing the start-up world.
    ASSERT_TRUE(w.game->Click(kQuit));
    EXPECT_TRUE(w.game->quit.requested);
    // The one value is the MyColorIndex set above; a save on quitting would have added the rest of
    // the keys.
    EXPECT_EQ(w.prefs.Values().size(), 1u);
}

TEST(GameMenu, NewGameTurnsTheOptionBackIntoANation) {
    struct Case {
        std::string option;
        int32_t selected;
    };
    // Options run one ahead of nations because option 0 is the random choice: Portugal is option 1
    // and nation 0, Zimbabwe option 154 and nation 153.
    for (const Case& c : {Case{"Random Nation", 0}, Case{"Albania", 24}, Case{"Portugal", 1}, Case{"Zimbabwe", 154}}) {
        TestWorld w(13);
        GameScript& g = w.g();
        if (c.selected != 0) {
            ASSERT_EQ(g.CountryName[size_t(c.selected - 1)], c.option);
        }
        // Leftovers of an earlier game. No case expects 77, so the right number can only come from
        // the click, which must also clear the end of the game.
        g.selectedCountry = 77;
        g.gameOver = g.youLost = true;
        g.CountriesDropdown->SetDropdownValue(OptionOf(g, c.option));
        ASSERT_TRUE(w.game->Click(kNewGame));
        EXPECT_EQ(g.selectedCountry, c.selected) << c.option;
        if (c.selected != 0) {
            EXPECT_EQ(g.MyColorIndex, c.selected - 1);
        }
        EXPECT_EQ(g.MyColor, g.NationsColors[size_t(g.MyColorIndex)]);
        EXPECT_FALSE(g.gameOver);
        ExpectMenuShown(g, false);
        EXPECT_TRUE(w.prefs.Values().empty());
    }
}

TEST(GameMenu, QuitSavesAndFlushesSoARestartResumesTheGame) {
    const MapData map = MakeGridTestMap();
    std::string kept;
    int writes = 0;
    SavedFields quitState;
    {
        RecordPreferenceStore prefs;
        // Takes the place of real storage: it keeps the latest record and counts the calls, so a
        // flush that never happens shows up as a missing write.
        prefs.writer = [&](const std::string& record) {
            kept = record;
            ++writes;
            return true;
        };
        HeadlessGame h(map, prefs, 17);
        h.game->Start();
        PlayInto(*h.game->game, 17);
        h.game->game->SaveAndFlush();  // a suspended app saves without quitting
        EXPECT_EQ(writes, 1);
        EXPECT_FALSE(h.game->quit.requested);
        // Changed between the two saves, so the restarted game matches only if the kept record is
        // the one written by Quit.
        h.game->game->RegArmy[0] = 4321;
        quitState = TakeFields(*h.game->game);
        ASSERT_TRUE(h.game->Click(kQuit));
        EXPECT_TRUE(h.game->quit.requested);
        EXPECT_EQ(writes, 2);
        EXPECT_FALSE(prefs.Dirty());
    }
    // The first game and its store are gone by now; the text in kept is all that links them to
    // this one.
    RecordPreferenceStore restarted;
    std::string error;
    ASSERT_TRUE(restarted.Parse(kept, error)) << error;
    HeadlessGame h(map, restarted, 18);
    h.game->Start();
    ASSERT_TRUE(h.game->Click(kResume));
    ExpectSameFields(TakeFields(*h.game->game), quitState, false);
}

}  // namespace
}  // namespace conquest
