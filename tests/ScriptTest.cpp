// Scripted sessions: the commands and their printed forms, bad lines, the field table against the
// state record's declaration, and the built `conquest script` run end to end.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "HostRun.h"
#include "Host.h"
#include "drive/Script.h"
#include "shell/ButtonSelect.h"
#include "shell/StateHash.h"

namespace conquest {
namespace {

// A script session on the grid test map with an in-memory store and seed 1. The runner's output is
// collected in `printed`, so a test can compare what a single line printed.
struct Session {
    Session() : map(MakeGridTestMap()), session(map, prefs, 1), runner(session, [this](const std::string& l) {
        printed.push_back(l);
    }) {}
    // Runs one line and returns what it printed.
    std::vector<std::string> Line(const std::string& line) {
        // Cleared before each line, so the result holds this line's output only. A failed line is
        // recorded by the EXPECT and the test goes on.
        printed.clear();
        std::string error;
        EXPECT_EQ(runner.RunLine(line, error), 0) << line << ": " << error;
        return printed;
    }
    GameScript& g() { return *session.game->game; }

    // Members are built in the order they are declared: the session takes the map and the store,
    // and the runner takes the session. The runner therefore stays last, and moving it up would
    // hand it a session that isn't built yet.
    MapData map;
    MemoryPreferenceStore prefs;
    ScriptSession session;
    std::vector<std::string> printed;
    ScriptRunner runner;
};

using Lines = std::vector<std::string>;

std::string HashHex(const GameScript& g) {
    // Sixteen digits and the closing zero. The padding keeps leading zeros, so a hash always has
    // the same width.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(StateHash(g)));
    return hex;
}

TEST(Script, CommandsPrintTheirValuesInOneForm) {
    Session s;
    GameScript& g = s.g();
    // The steps share one session and run in order, so each expects the state left by those before
    // it. After `tap 0`, region 1 wears a highlight and `print owner 1` gives -1, and the cancel
    // click brings Portugal's colour back. Acting on an inactive object prints `inactive` with its
    // path and is not an error.
    const struct {
        const char* line;
        Lines out;
    } steps[] = {
        {"# a comment, then a blank line", {}},
        {"   ", {}},
        {"print escapeMenuOpen", {"escapeMenuOpen = true"}},
        {"click InputCanvas/TroopsToSendPanel/SendButton", {"inactive InputCanvas/TroopsToSendPanel/SendButton"}},
        {"newgame 1", {}},
        {"print MyColor", {"MyColor = " + ToHex(g.PortugalColor)}},
        {"print CountryName 23", {"CountryName[23] = Albania"}},
        {"print Territory 0", {"Territory[0] = [1, 32]"}},
        {"print RegionImage 3", {"RegionImage[3] = Canvas/Map/3"}},
        {"print timeToWaitBeforeDrag", {"timeToWaitBeforeDrag = 0.200000003"}},
        {"print strongholdMax", {"strongholdMax = 10"}},
        {"print corners 2", {"corners[2] = (0, 0, 0)"}},
        {"print owner 9", {"owner[9] = 1"}},
        {"print rect Canvas/Buttons/3", {"rect[Canvas/Buttons/3] = 1400 10200 400 400"}},
        {"frame", {}},
        {"tap 0   # select", {}},
        {"print attackInitiator", {"attackInitiator = 0"}},
        {"print tint 1", {"tint[1] = C60B0BFF"}},
        {"print owner 1", {"owner[1] = -1"}},
        {"print active InputCanvas/CancelButton", {"active[InputCanvas/CancelButton] = true"}},
        {"print text InputCanvas/ReqruitButton/Text", {"text[InputCanvas/ReqruitButton/Text] = Reqruit More Troops"}},
        {"print draggedArmiesIDs", {"draggedArmiesIDs = []"}},
        {"dropdown InputCanvas/EscapeMenu/Dropdown Random Nation", {"inactive InputCanvas/EscapeMenu/Dropdown"}},
        {"click InputCanvas/CancelButton", {}},
        {"print tint 1", {"tint[1] = " + ToHex(g.PortugalColor)}},
        {"ad completed", {"no ad shown"}},
        {"key Escape", {}},
        {"frames 3 0.5", {}},
    };
    for (const auto& step : steps) EXPECT_EQ(s.Line(step.line), step.out) << step.line;
    EXPECT_EQ(s.Line("print hash"), Lines{"hash = " + HashHex(g)});
    // Only the frame commands move the clock: 16.67 ms and 1500 ms make 1516.67, read as 1516.
    // Taps, clicks and prints take no time.
    EXPECT_EQ(s.session.clock.MonotonicMs(), 1516);  // 1/60 s, then 3 x 0.5 s
}

// What the map scene holds for a host: a target in its holder's colour, and the turn's armies on
// the labels at the Next Turn click, before a frame prints them.
TEST(Script, PrintsTheSceneEveryHostDraws) {
    Session s;
    GameScript& g = s.g();
    s.Line("newgame 1");
    s.Line("frame");
    s.Line("tap 0");
    const std::string portugal = ToHex(g.PortugalColor);
    // Region 1 belongs to the player but is highlighted as a target. The scene must still give the
    // holder's colour and report the highlight separately as target-move.
    EXPECT_EQ(s.Line("print scene 1"),
              Lines{"scene[1] = " + portugal + " marks own target-move label " + std::to_string(g.RegArmy[1]) + " always tower none"});
    s.Line("tap 0");  // withdrawn
    s.Line("click InputCanvas/NextTurnButton");
    // Makes sure the label is out of date at this point. If it already matched the army, the check
    // below couldn't tell whether the scene reads the army or the old text.
    ASSERT_NE(g.ArmyText[0]->text->text, std::to_string(g.RegArmy[0])) << "no frame has printed the turn yet";
    EXPECT_EQ(s.Line("print scene 0"),
              Lines{"scene[0] = " + portugal + " marks own label " + std::to_string(g.RegArmy[0]) + " always tower none"});
}

// Follows one held pointer from region 4 to region 5. Selection and focus come with the press
// itself, while mouseOverArmy is checked only after some frames, because the tracking needs time
// to count the hold.
TEST(Script, PointerCommandsDriveTheRegionButtons) {
    Session s;
    GameScript& g = s.g();
    s.Line("newgame 1");
    s.Line("frames 300");  // let the camera's glide to the nation end: a moving camera withholds presses
    s.Line("press 4");
    EXPECT_EQ(s.session.game->tree.Selected(), g.RegButton[4]->Id());
    EXPECT_TRUE(g.buttonSelects[4]->isFocused);
    s.Line("frames 10");  // the tracking counts the hold
    EXPECT_TRUE(g.mouseOverArmy);
    EXPECT_EQ(g.mouseOverRegNum, 4);
    // The pointer moves without a release, so focus must pass from one button to the other and the
    // hold on region 4 must end.
    s.Line("over 5");
    EXPECT_FALSE(g.buttonSelects[4]->isFocused);
    EXPECT_TRUE(g.buttonSelects[5]->isFocused);
    EXPECT_FALSE(g.mouseOverArmy);  // left an own region
    s.Line("release");
    s.Line("frame");
    EXPECT_FALSE(s.session.game->input.GetMouseButton(0));
}

// Drags from region 0 through the player's region 1 onto the enemy region 33. The frames between
// the moves give the tracking time to take in each region.
TEST(Script, ADragScriptedWithPressOverAndRelease) {
    Session s;
    GameScript& g = s.g();
    s.Line("newgame 1");
    s.Line("frames 300");  // the camera's glide to the nation ends first
    // Summed before the drag, because the release empties both regions and the amount could not be
    // read afterwards.
    const int32_t chain = g.RegArmy[0] + g.RegArmy[1];
    for (const char* line : {"press 0", "frames 30", "over 1", "frames 15", "over 33", "frames 15"}) s.Line(line);
    EXPECT_TRUE(g.armyDragStarted);
    // The chain lists the player's regions only. The enemy region under the pointer is kept apart
    // in draggedArmyToEnemyID.
    EXPECT_EQ(g.draggedArmiesIDs, (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(g.draggedArmyAttack);
    EXPECT_EQ(g.draggedArmyToEnemyID, 33);
    s.Line("release");
    s.Line("frame");
    EXPECT_FALSE(g.armyDragStarted);
    EXPECT_EQ(g.draggedArmiesSum, chain);
    EXPECT_EQ(g.RegArmy[0], 0);
    EXPECT_EQ(g.RegArmy[1], 0);  // the player's attack leaves nobody behind, won or lost
    // The battle may go either way, so the check is that the rival flag agrees with the region's
    // colour, whichever side holds it.
    EXPECT_EQ(g.Rival[33], !g.RegionIs(33, g.MyColor));
}

TEST(Script, BadLinesStopWithTheirLineNumber) {
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"tap 5000", "no region \"5000\""},
        {"tap one", "no region \"one\""},
        {"print NoSuchField", "no field \"NoSuchField\""},
        {"print RegArmy 832", "index 832 out of range"},
        {"print RegArmy -1", "out of range"},
        {"print MyColor 1", "takes no index"},
        {"print owner", "usage: print owner R"},
        {"print rect", "usage: print rect PATH"},
        {"print rect Canvas/Nowhere", "no object at \"Canvas/Nowhere\""},
        {"frames x", "bad frame count"},
        {"frame -1", "bad seconds"},
        {"frame 1 2", "usage: frame"},
        {"click Nowhere/At/All", "no object at \"Nowhere/At/All\""},
        {"toggle InputCanvas/NextTurnButton on", "is no toggle"},
        {"slider InputCanvas/TroopsToSendPanel/TroopsSlider half", "bad value"},
        {"dropdown InputCanvas/EscapeMenu/Dropdown Atlantis", "no option \"Atlantis\""},
        {"key F13", "usage: key Escape"},
        {"ad maybe", "bad ad outcome"},
        {"newgame 161", "usage: newgame"},
    };
    // Each case gets a fresh session, so no line depends on the one before. The bad line stands
    // third, after a frame and a comment, which shows that comment lines count towards the
    // reported number.
    for (const auto& c : cases) {
        Session s;
        std::string error;
        EXPECT_EQ(s.runner.Run("frame\n# fine so far\n" + std::string(c.line) + "\nframe\n", error), 2) << c.line;
        // rfind with position 0 matches only at the start, so the message must begin with the line
        // number and not merely contain it.
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
}

// The store is made durable after every frame and every click; a store that cannot be written
// stops the script.
TEST(Script, FlushesThePreferencesAfterFramesAndClicks) {
    // Counts attempts, failed ones included, and can be told to fail. The session takes it as an
    // ordinary store, so the count shows when the runner itself asks for a flush.
    struct CountingStore : MemoryPreferenceStore {
        bool Flush() override {
            ++flushes;
            return !failing;
        }
        int flushes = 0;
        bool failing = false;
    } store;
    MapData map = MakeGridTestMap();
    ScriptSession session(map, store, 1);
    ScriptRunner runner(session, [](const std::string&) {});
    std::string error;
    ASSERT_EQ(runner.Run("frames 3\nclick InputCanvas/NextTurnButton\ntap 0\nprint RegN\nkey Escape\n", error), 0) << error;
    // `frames 3` flushes after each of its frames, which gives three. The other two come from the
    // lines after it.
    EXPECT_EQ(store.flushes, 5);
    store.failing = true;
    EXPECT_EQ(runner.Run("print RegN\nframe\n", error), 1);
    EXPECT_EQ(error, "line 2: the preference store could not be written");
}

// Every field declared in the state record has an entry in the field table.
TEST(Script, FieldTableCoversTheWholeStateRecord) {
    std::ifstream in(std::string(CONQUEST_SOURCE_DIR) + "/src/world/GameScript.h");
    ASSERT_TRUE(in);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    // Both banners are matched character for character, so rewording one in the header fails the
    // assertions below. The first must also stand before the second, since the cut runs from one
    // to the other.
    const size_t from = text.find("// ---------------------------------------------------------------- world tables");
    const size_t to = text.find("// ================================================================ operations");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    text = text.substr(from, to - from);
    // Comments go only after the cut, because the banners are comments themselves. They have to go
    // before the split, since a semicolon or comma inside one would break a declaration apart.
    text = std::regex_replace(text, std::regex("//[^\n]*"), "");
    // Each pass removes the innermost brackets, and the loop ends when a pass changes nothing.
    // `std::array<std::vector<int>, 4> a{}` becomes `std::array<std::vector, 4> a` and then
    // `std::array a`. Without this, the comma between template arguments would be taken for one
    // between two fields.
    for (std::string prev; prev != text;) {  // innermost template arguments and braces first
        prev = text;
        text = std::regex_replace(text, std::regex("<[^<>]*>|\\{[^{}]*\\}|\\[[^\\[\\]]*\\]"), "");
    }
    // Behaviours and derived caches, not state.
    const std::set<std::string> skipped = {"buttonSelects", "cameraController", "visibleMark", "walkMark", "walkQueue",
                                          "detailPaths", "derived", "literalPredicates"};
    const std::vector<std::string> names = StateFieldNames();
    const std::set<std::string> table(names.begin(), names.end());
    // The set merges equal names, so a smaller set means that the table holds a name more than
    // once.
    EXPECT_EQ(table.size(), names.size()) << "a field is listed twice";
    int declared = 0;
    std::stringstream statements(text);
    for (std::string st; std::getline(statements, st, ';');) {
        // A parenthesis left at this point marks a function, not a field, so the whole statement
        // is passed over.
        if (st.find('(') != std::string::npos) continue;
        std::stringstream parts(st);
        for (std::string part; std::getline(parts, part, ',');) {
            // The initialiser is cut off so that the name comes last. `int a = 0, b = 1` is split
            // into two parts that yield `a` and `b`. A part with no name at its end, such as
            // trailing blanks, is skipped.
            part = part.substr(0, part.find('='));
            std::smatch m;
            if (!std::regex_search(part, m, std::regex("([A-Za-z_][A-Za-z0-9_]*)\\s*$"))) continue;
            const std::string name = m[1];
            if (skipped.count(name)) continue;
            ++declared;
            EXPECT_TRUE(table.count(name)) << "the field table lacks " << name;
        }
    }
    // Without a lower bound, a parse that found nothing would pass, since the loop would have no
    // name to look up.
    EXPECT_GT(declared, 150);  // the parse found the record (the colour fields come from the nation table)
}

// The colour fields are named by the nation table: each prints the colour of its nation.
TEST(Script, ColorFieldsFollowTheNationTable) {
    Session s;
    for (int32_t i = 0; i < kNationCount; ++i) {
        const NationRow& row = kNationRows[i];
        std::string value, error;
        // A colour field is a single value, so no index is passed.
        ASSERT_TRUE(FormatStateField(s.g(), row.colorField, nullptr, value, error)) << row.colorField << ": " << error;
        EXPECT_EQ(value, ToHex(s.g().NationsColors[size_t(i)])) << row.colorField;
        EXPECT_EQ(s.g().CountryName[size_t(i)], row.name);
    }
}

// --- the built host, end to end

std::string WriteScript(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name;
    // The stream is a temporary, destroyed at the end of this statement. The text is therefore
    // written and the file closed before the path goes to the host process.
    std::ofstream(path) << text;
    return path;
}

// The value of every "NAME = VALUE" line for NAME, in order.
std::vector<int64_t> Values(const std::string& out, const std::string& name) {
    std::vector<int64_t> v;
    std::stringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + " = ", 0) == 0) v.push_back(std::strtoll(line.c_str() + name.size() + 3, nullptr, 10));
    return v;
}

// Runs the built host twice with the same seed and compares the output, then checks that the
// troops sent from one region all arrive in the other. The regions are looked up first, so the
// test doesn't rely on fixed numbers of the real map.
TEST(ScriptHost, AFirstDispatchRunsTheSameEveryTime) {
    // An own region and an own region whose row lists it, on whatever map the host loads.
    MapData map;
    std::string error;
    ASSERT_TRUE(LoadGameMap(map, error)) << error;
    MemoryPreferenceStore prefs;
    // This session only answers which regions are neighbours. The host runs in its own process, so
    // nothing done here reaches it.
    ScriptSession probe(map, prefs, 1);
    const GameScript& g = *probe.game->game;
    int32_t s = -1, t = -1;
    // Both bounds are inclusive, and the test on s in each loop condition ends the search at the
    // first pair found. The first nation is searched because the script starts its game with
    // `newgame 1`.
    for (int32_t a = g.everyFirstRegion[0]; a <= g.LastRegionOf(0) && s < 0; ++a)
        for (int32_t b = g.everyFirstRegion[0]; b <= g.LastRegionOf(0) && s < 0; ++b)
            if (a != b && g.IsNeighbour(b, a)) s = a, t = b;
    ASSERT_GE(s, 0) << "the first nation has no two neighbouring regions";
    const std::string S = std::to_string(s), T = std::to_string(t);
    const std::string path = WriteScript("first-dispatch-test.txt",
                                         "newgame 1\nframe\nprint RegArmy " + S + "\nprint RegArmy " + T + "\ntap " + S +
                                             "\ntap " + T + "\nprint troopsMenuOpen\n"
                                             "slider InputCanvas/TroopsToSendPanel/TroopsSlider 0.5\nframe\n"
                                             "print troopsToSend\nclick InputCanvas/TroopsToSendPanel/SendButton\n"
                                             "print troopsMenuOpen\nprint RegArmy " + S + "\nprint RegArmy " + T + "\n");
    // Only standard output is compared. Standard error is dropped, so messages there can't make
    // the two runs differ.
    const HostRun first = RunConquest("script \"" + path + "\" --seed 5 2>/dev/null");
    const HostRun second = RunConquest("script \"" + path + "\" --seed 5 2>/dev/null");
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_EQ(first.out, second.out);
    EXPECT_NE(first.out.find("troopsMenuOpen = true\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("troopsMenuOpen = false\n"), std::string::npos) << first.out;
    const std::vector<int64_t> from = Values(first.out, "RegArmy[" + S + "]"), to = Values(first.out, "RegArmy[" + T + "]"),
                               sent = Values(first.out, "troopsToSend");
    // The script prints each army before and after the dispatch and the amount once. The sizes are
    // asserted first because the lines below index these vectors.
    ASSERT_EQ(from.size(), 2u);
    ASSERT_EQ(to.size(), 2u);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(from[1], from[0] - sent[0]);
    EXPECT_EQ(to[1], to[0] + sent[0]);
}

TEST(ScriptHost, TheExampleRunsAndRepeats) {
    const std::string example = std::string(CONQUEST_SOURCE_DIR) + "/hosts/headless/examples/first-dispatch.txt";
    // Standard error is merged into the output here, so a failing example shows its message in the
    // assertion and the repeat must match in that too.
    const HostRun a = RunConquest("script \"" + example + "\" --seed 3 2>&1");
    const HostRun b = RunConquest("script \"" + example + "\" --seed 3 2>&1");
    ASSERT_EQ(a.code, 0) << a.out;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out.find("RegArmy[0] = "), std::string::npos);
}

// The host has to pass the runner's code for a bad line on as its exit code, along with the
// message naming the line. A script file that can't be found ends with 2 as well.
TEST(ScriptHost, ABadLineExitsWithTwoAndNamesIt) {
    const std::string path = WriteScript("bad-line-test.txt", "newgame 1\nfrobnicate\nframe\n");
    const HostRun r = RunConquest("script \"" + path + "\" 2>&1");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("line 2: unknown command \"frobnicate\""), std::string::npos) << r.out;
    EXPECT_EQ(RunConquest("script /no/such/script.txt 2>&1").code, 2);
    EXPECT_EQ(RunConquest("script \"" + path + "\" --seed minus 2>&1").code, 2);
}

}  // namespace
}  // namespace conquest
