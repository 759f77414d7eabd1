// The turn report after Next Turn and the battle toast after the player's battles, through the
// interface: what they say, how they close, the remembered setting, the camera on a tapped event.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "PlayWorld.h"
#include "drive/Script.h"
#include "info/TurnReport.h"
#include "shell/ReportScript.h"

namespace conquest {
namespace {

// Tests address a widget by its full path in the display tree, so a renamed or moved object breaks
// them here. TextOf reads through the object's text component, so its path must end at an object
// that has one, such as ".../SettingButton/Text" rather than the button itself.
DisplayObject& Obj(PlayWorld& w, const std::string& path) { return w.tree()[w.tree().Find(path)]; }
bool Shown(PlayWorld& w, const std::string& path) { return Obj(w, path).ActiveInHierarchy(); }
std::string TextOf(PlayWorld& w, const std::string& path) { return Obj(w, path).text->text; }

// Next Turn as the player presses it, then one frame for the panel to open.
void NextTurn(PlayWorld& w) {
    w.Click(w.g().NextTurnButton);
    w.game->Frame(1.0f / 60);
}

// Plays on until a region falls to conquest, at most 200 turns, and balances the headline against
// the map after every turn on the way, not just the last one.
TEST(TurnReport, ALostRegionIsNamedWithItsConquerorAndTroopsAndTheHeadlineAddsUp) {
    PlayWorld w(1, 1);
    GameScript& g = w.g();
    ReportScript& report = *w.game->report;
    bool found = false;
    for (int turn = 0; turn < 200 && !found && !g.youLost; ++turn) {
        // Both totals are read before the turn, because the headline is checked as the difference
        // between the map before and after it.
        const int32_t regionsBefore = PlayerRegions(g);
        const int64_t troopsBefore = PlayerTroops(g);
        NextTurn(w);
        ASSERT_TRUE(report.IsOpen());
        const TurnSummary& t = g.events.Turn();
        const std::string headline = TextOf(w, "InputCanvas/TurnReport/Headline");
        EXPECT_EQ(headline, report.Lines()[0]);
        // The headline's counts, read back from its text.
        std::smatch m;
        // A count the headline leaves out stays 0: "Gained 2 regions - no troops lost" matches
        // only the second pattern, so lost remains 0.
        int lost = 0, gained = 0;
        if (std::regex_search(headline, m, std::regex("^Lost (\\d+) regions?"))) lost = std::stoi(m[1]);
        // The word is capitalised when it opens the headline and lower case after a loss: "Lost 3
        // regions, gained 1 - 2,140 troops lost" gives lost 3 and gained 1.
        if (std::regex_search(headline, m, std::regex("(?:^Gained|gained) (\\d+)"))) gained = std::stoi(m[1]);
        int64_t troopsLost = 0;
        // The commas are stripped before parsing, since stoll stops at the first one and would
        // read "2,140" as 2. If no number matches, the headline must say "no troops lost", so a
        // changed wording fails instead of passing as zero.
        if (std::regex_search(headline, m, std::regex(" - ([\\d,]+) troops? lost$")))
            troopsLost = std::stoll(std::regex_replace(std::string(m[1]), std::regex(","), ""));
        else
            ASSERT_NE(headline.find(" - no troops lost"), std::string::npos) << headline;
        ASSERT_EQ(regionsBefore - lost + gained, PlayerRegions(g)) << headline;
        // Growth and received troops come from the turn's summary, while the loss comes from the
        // text, so this ties the displayed number to the armies on the map.
        ASSERT_EQ(troopsBefore + t.troopsGrown + t.troopsReceived - troopsLost, PlayerTroops(g)) << headline;

        for (int32_t i = 0; i < g.events.Count(); ++i) {
            const Event& e = g.events[i];
            // Losses with another cause are passed over and do not end the search.
            if (e.kind != EventKind::RegionLost || e.cause != Cause::Conquest) continue;
            const std::string name = w.map.regions[size_t(e.region)].name;
            const std::string want = name + " to " + g.CountryName[size_t(e.nation)] + " - " + WithThousands(e.troops);
            bool listed = false;
            // A search within the line, not equality, because the report's entries are indented.
            for (const std::string& line : report.Lines()) listed = listed || line.find(want) != std::string::npos;
            EXPECT_TRUE(listed) << "no line \"" << want << "\" in the report";
            EXPECT_NE(TextOf(w, "InputCanvas/TurnReport/Lost0/Text").find(" to "), std::string::npos);
            found = true;
        }
        // Closed every turn, so that IsOpen after the next one shows that this turn opened the
        // panel.
        w.Click(&Obj(w, "InputCanvas/TurnReport/CloseButton"));
        ASSERT_FALSE(report.IsOpen());
    }
    EXPECT_TRUE(found) << "the game never took a region from the player";
}

TEST(TurnReport, ClosesByItsButtonEscapeOrATapOnTheMapAndTheSettingIsRemembered) {
    PlayWorld w;
    GameScript& g = w.g();
    ReportScript& report = *w.game->report;
    const std::string panel = "InputCanvas/TurnReport";
    EXPECT_FALSE(Shown(w, panel)) << "shut before the first turn";

    NextTurn(w);
    ASSERT_TRUE(Shown(w, panel));
    w.Click(&Obj(w, panel + "/CloseButton"));
    EXPECT_FALSE(Shown(w, panel));

    NextTurn(w);
    ASSERT_TRUE(Shown(w, panel));
    w.game->input.KeyDown(Key::Escape);
    w.game->Frame(1.0f / 60);
    EXPECT_FALSE(Shown(w, panel));
    EXPECT_FALSE(g.escapeMenuOpen) << "the Escape that closes the report does not open the menu";

    NextTurn(w);
    ASSERT_TRUE(Shown(w, panel));
    // The press is held across a frame and then released, with another frame run before the next
    // turn is clicked.
    w.Press(0);
    w.game->Frame(1.0f / 60);
    w.Release();
    EXPECT_FALSE(Shown(w, panel)) << "a press on the map";
    w.game->Frame(1.0f / 60);

    // Off: no panel after the turn, and a new game on the same store remembers it.
    NextTurn(w);
    // Switching the setting off does not close the panel; it takes effect from the next turn, so
    // the panel is closed by hand first.
    w.Click(&Obj(w, panel + "/SettingButton"));
    EXPECT_EQ(TextOf(w, panel + "/SettingButton/Text"), "Show after every turn: Off");
    EXPECT_EQ(w.prefs.GetInt(ReportScript::kSettingKey), 0);
    w.Click(&Obj(w, panel + "/CloseButton"));
    NextTurn(w);
    EXPECT_FALSE(Shown(w, panel));
    EXPECT_FALSE(report.Enabled());
    // The report button still shows the last report.
    w.Click(&Obj(w, "InputCanvas/ReportButton"));
    EXPECT_TRUE(Shown(w, panel));

    // The second game is given the same preference store, and the 0 written there is what turns
    // its report off.
    Game again(w.map, HostServices{w.prefs, w.audio, w.ads, w.clock, w.log}, GameOptions{});
    again.Start();
    EXPECT_FALSE(again.report->Enabled());
}

TEST(TurnReport, TappingAnEventGlidesTheCameraOntoItsRegion) {
    PlayWorld w;
    GameScript& g = w.g();
    ReportScript& report = *w.game->report;
    int32_t region = -1;
    for (int turn = 0; turn < 200 && region < 0; ++turn) {
        NextTurn(w);
        for (int group = 0; group < kReportGroups && region < 0; ++group) {
            const std::vector<ReportEntry>& entries = report.Report().groups[size_t(group)];
            // Rows stop at the smaller of the panel's row count and the group's entries, so only a
            // row that shows an entry is tapped.
            for (int row = 0; row < kReportRows && size_t(row) < entries.size() && region < 0; ++row) {
                const int32_t r = entries[size_t(row)].region;
                // An entry with a negative region has no place on the map to glide to.
                if (r < 0) continue;
                region = r;
                // A row's object is named by its group's title and its index, as in "Lost0".
                w.Click(&Obj(w, std::string("InputCanvas/TurnReport/") + kReportGroupTitles[size_t(group)] +
                                    std::to_string(row)));
            }
        }
    }
    ASSERT_GE(region, 0);
    EXPECT_FALSE(report.IsOpen());
    const Vec3 from = w.game->mainCamera.position;
    // The glide ends when needToMoveCamera clears; the cap of 600 frames, ten seconds, keeps a
    // glide that never settles from hanging the test.
    for (int k = 0; k < 600 && g.needToMoveCamera; ++k) w.game->Frame(1.0f / 60);
    const Vec3 at = g.RegionImage[size_t(region)]->WorldPosition();
    EXPECT_EQ(g.endCam.x, at.x);
    EXPECT_EQ(g.endCam.y, at.y);
    // On the grid's edge the camera's bounds stop it short; it still closes most of the way.
    const Vec3 to = w.game->mainCamera.position;
    // Distances are measured in the map plane, leaving out z. Starting over 200 away keeps the
    // halving test meaningful: from 400 the camera must end within 200.
    const float before = std::hypot(from.x - at.x, from.y - at.y), after = std::hypot(to.x - at.x, to.y - at.y);
    EXPECT_GT(before, 200.0f) << "the camera had somewhere to go";
    EXPECT_LT(after, before / 2);
}

TEST(TurnReport, ThePlayersBattleShowsItsToastForTwoSeconds) {
    struct Case {
        // The odds of 900 to 1 are so lopsided that each case fixes its outcome.
        int32_t sent, defenders;
        const char* starts;
    } cases[] = {{900, 1, "Victory! Taken Cell 9, "}, {1, 900, "Defeat: 1 troop lost, "}};
    for (const Case& c : cases) {
        PlayWorld w;
        GameScript& g = w.g();
        g.RegArmy[8] = 1000;
        g.RegArmy[9] = c.defenders;
        w.Tap(8);
        w.Tap(9);
        // Set after the taps and just before sending, because LateUpdate recomputes troopsToSend
        // from the slider's fraction.
        g.troopsToSend = c.sent;
        w.Click(g.SendButton);
        w.game->Frame(1.0f / 60);
        const std::string toast = "InputCanvas/BattleToast";
        ASSERT_TRUE(Shown(w, toast));
        const std::string text = TextOf(w, toast + "/Text");
        EXPECT_EQ(text.rfind(c.starts, 0), 0u) << text;
        // Region 9's army after the battle belongs to whichever side won, so the event decides
        // whether it is described as troops or defenders.
        const Event& e = g.events.LastPlayerBattle();
        const std::string left = e.won ? WithThousands(g.RegArmy[9]) + " troops left"
                                       : WithThousands(g.RegArmy[9]) + (g.RegArmy[9] == 1 ? " defender left" : " defenders left");
        EXPECT_NE(text.find(left), std::string::npos) << text;
        // With the frame after the click this makes 111 frames, about 1.85 seconds; the 20 below
        // bring it to 131, about 2.18, so the two checks straddle the two-second limit.
        for (int k = 0; k < 110; ++k) w.game->Frame(1.0f / 60);
        EXPECT_TRUE(Shown(w, toast)) << "under two seconds";
        for (int k = 0; k < 20; ++k) w.game->Frame(1.0f / 60);
        EXPECT_FALSE(Shown(w, toast)) << "over two seconds";
    }
}

TEST(TurnReport, ScriptsPrintTheReportsLines) {
    MapData map = MakeGridTestMap();
    MemoryPreferenceStore prefs;
    ScriptSession session(map, prefs, 1);
    std::vector<std::string> printed;
    ScriptRunner runner(session, [&printed](const std::string& l) { printed.push_back(l); });
    std::string error;
    ASSERT_EQ(runner.Run("newgame 1\nframe\nprint report\n", error), 0) << error;
    EXPECT_EQ(printed, std::vector<std::string>{"No turn played yet"});
    printed.clear();
    // Until a turn with something to list.
    for (int turn = 0; turn < 50 && printed.size() < 3; ++turn) {
        // Cleared each turn so that printed holds one report; otherwise several one-line reports
        // would add up to three and end the loop early.
        printed.clear();
        ASSERT_EQ(runner.Run("click InputCanvas/NextTurnButton\nframe\nprint report\n", error), 0) << error;
    }
    // Three lines are the least that hold a headline, a group's title and one entry, which the
    // checks below index.
    ASSERT_GE(printed.size(), 3u);
    EXPECT_EQ(printed, session.game->report->Lines());
    EXPECT_EQ(printed[0], session.game->tree[session.game->tree.Find("InputCanvas/TurnReport/Headline")].text->text);
    EXPECT_EQ(printed[1].back(), ':') << "a group's title";
    EXPECT_EQ(printed[2].rfind("  ", 0), 0u) << "an entry, indented";
}

TEST(TurnReport, HeadlineTexts) {
    // The rows cover both counts, a loss alone, a gain alone and neither. They also fix the
    // singular forms for 1, the comma grouping, and the dropped "regions" when a gain follows a
    // loss.
    struct Case {
        int32_t lost, gained;
        int64_t troops;
        const char* want;
    } cases[] = {
        {3, 1, 2140, "Lost 3 regions, gained 1 - 2,140 troops lost"},
        {1, 0, 1, "Lost 1 region - 1 troop lost"},
        {0, 2, 0, "Gained 2 regions - no troops lost"},
        {0, 0, 1234567, "No regions lost - 1,234,567 troops lost"},
    };
    for (const Case& c : cases) {
        TurnSummary t;
        t.regionsLost = c.lost;
        t.regionsGained = c.gained;
        t.troopsLost = c.troops;
        EXPECT_EQ(ReportHeadline(t), c.want);
    }
}

}  // namespace
}  // namespace conquest
