// Which panel is on top, and Escape closing the topmost first: only with none open (or with the
// game menu or the dispatch panel on top) does Escape do what the rules give it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "input/Panels.h"

namespace conquest {
namespace {

constexpr float kDt = 1.0f / 60;

struct PanelWorld : TestWorld {
    PanelWorld() {
        prefs.SetInt("showTutorial", 0);  // the tutorial gets its own case
        game = nullptr;
        game = std::make_unique<Game>(map, HostServices{prefs, audio, ads, clock, log}, GameOptions{});
        game->Start();
        const auto& options = g().CountriesDropdown->dropdown->options;
        for (size_t i = 0; i < options.size(); ++i)
            if (options[i] == "Albania") g().CountriesDropdown->SetDropdownValue(int32_t(i));
        EXPECT_TRUE(game->Click("InputCanvas/EscapeMenu/NewGameButton"));
        game->Frame(kDt);
    }
    bool Shown(const std::string& path) {
        const DisplayObject* o = tree().Get(tree().Find(path));
        return o && o->ActiveInHierarchy();
    }
    void Key(conquest::Key k) {
        game->input.KeyDown(k);
        game->Frame(kDt);
    }
    std::string Top() {
        game->panels->Refresh();
        return game->panels->Top() == kNoObject ? "" : tree().PathOf(game->panels->Top());
    }
};

const char kMenu[] = "InputCanvas/EscapeMenu";
const char kSettings[] = "InputCanvas/SettingsPanel";
const char kKeys[] = "InputCanvas/KeyHelp";
const char kStandings[] = "InputCanvas/StandingsPanel";

TEST(PanelStack, EscapeClosesTheTopmostPanelBeforeItIsTheMenus) {
    struct Case {
        const char* what;
        std::vector<const char*> open;  // buttons clicked in order, or "?" for the key
        std::vector<std::string> tops;  // the top panel before each Escape, "" when none
    };
    const std::vector<Case> cases = {
        {"settings", {"InputCanvas/SettingsButton"}, {kSettings, ""}},
        {"key list by button", {"InputCanvas/KeysButton"}, {kKeys, ""}},
        {"key list by ?", {"?"}, {kKeys, ""}},
        {"standings", {"InputCanvas/StandingsButton"}, {kStandings, ""}},
        {"settings over standings", {"InputCanvas/StandingsButton", "InputCanvas/SettingsButton"},
         {kSettings, kStandings, ""}},
        {"key list over the menu", {"InputCanvas/Flag/MenuButton", "?"}, {kKeys, kMenu}},
        {"settings over the menu", {"InputCanvas/Flag/MenuButton", "InputCanvas/SettingsButton"}, {kSettings, kMenu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelWorld w;
        for (const char* b : c.open) {
            if (std::string(b) == "?") w.Key(Key::Question);
            else ASSERT_TRUE(w.game->Click(b)) << b;
            w.game->Frame(kDt);
        }
        const bool menuFirst = std::string(c.open.front()) == "InputCanvas/Flag/MenuButton";
        for (const std::string& top : c.tops) {
            ASSERT_EQ(w.Top(), top);
            w.Key(Key::Escape);
            if (!top.empty()) {
                EXPECT_FALSE(w.Shown(top)) << "Escape closes " << top;
            }
            // The menu opens only from an Escape with nothing on top; the one under a panel stays.
            EXPECT_EQ(w.g().escapeMenuOpen, top.empty() || (menuFirst && top != kMenu)) << "after closing " << top;
        }
    }
}

TEST(PanelStack, TheTopModalPanelIsTheLastOpened) {
    PanelWorld w;
    ASSERT_TRUE(w.game->Click("InputCanvas/Flag/MenuButton"));
    w.Key(Key::Question);
    w.game->panels->Refresh();
    EXPECT_EQ(w.game->panels->TopModalPanel(), w.tree().Find(kKeys));
    // Its close button answers while the menu stays open under it.
    ASSERT_TRUE(w.game->Click("InputCanvas/KeyHelp/CloseButton"));
    w.game->panels->Refresh();
    EXPECT_EQ(w.game->panels->TopModalPanel(), w.tree().Find(kMenu));
    EXPECT_TRUE(w.g().escapeMenuOpen);
}

TEST(PanelStack, EscapeEndsTheTutorialOverTheOpeningMenu) {
    TestWorld w;  // first start: the tutorial over the menu
    ASSERT_TRUE(w.tree()[w.tree().Find("TutorialCanvas")].ActiveSelf());
    w.game->input.KeyDown(Key::Escape);
    w.game->Frame(kDt);
    EXPECT_FALSE(w.tree()[w.tree().Find("TutorialCanvas")].ActiveSelf());
    EXPECT_TRUE(w.g().escapeMenuOpen) << "the menu under it stays, with no nation drawn";
    EXPECT_FALSE(w.g().PlayerHasNation());
}

TEST(PanelStack, EscapeOverTheTurnReportClosesOnlyTheReport) {
    PanelWorld w;
    ASSERT_TRUE(w.game->Click("InputCanvas/NextTurnButton"));
    w.game->Frame(kDt);
    if (!w.Shown("InputCanvas/TurnReport")) GTEST_SKIP() << "no report after this turn";
    ASSERT_TRUE(w.game->Click("InputCanvas/SettingsButton"));
    w.game->Frame(kDt);
    w.Key(Key::Escape);
    EXPECT_FALSE(w.Shown(kSettings));
    EXPECT_TRUE(w.Shown("InputCanvas/TurnReport"));
    w.Key(Key::Escape);
    EXPECT_FALSE(w.Shown("InputCanvas/TurnReport"));
    EXPECT_FALSE(w.g().escapeMenuOpen);
}

}  // namespace
}  // namespace conquest
