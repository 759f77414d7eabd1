// The pointer router: a press released over the region it began on is a tap, a second finger or a
// long press is not; the details after a mouse rests or a finger holds still, never during a
// pinch; the wheel's small turns adding up; the host key names; the keyboard cursor, which follows
// the pointer's selection and H, and says whether its region is a target and of what kind.
#include <gtest/gtest.h>

#include <string>

#include "PlayWorld.h"
#include "drive/Script.h"
#include "input/Keys.h"
#include "input/PointerRouter.h"
#include "shell/RegionDetails.h"

namespace conquest {
namespace {

// Centres the camera on region 0's label, so the screen positions of that region and its
// neighbours follow from the map's own coordinates. Each test case builds a fresh one, so no
// selection, cursor or hold time carries over.
struct RouterWorld : PlayWorld {
    RouterWorld() { game->mainCamera.position = {game->map.regions[0].labelX, game->map.regions[0].labelY, -10}; }
    PointerRouter& router() { return *game->router; }
    // Region r's label on screen, top-left origin, as a host reports pointers.
    Vec2 At(int32_t r) {
        const MapRegion& m = map.regions[size_t(r)];
        const Vec3 s = game->mainCamera.WorldToScreenPoint({m.labelX, m.labelY, 0});
        // The camera measures y up from the bottom, hosts measure it down from the top. On a
        // screen 600 high, a label 150 above the bottom is reported at 450. The camera is read on
        // each call, so a position taken before the camera moves goes stale.
        return {s.x, game->input.ScreenHeight() - s.y};
    }
    bool DetailsShown() {
        const DisplayObject* d = tree().Get(tree().Find("InputCanvas/RegionDetails"));
        return d && d->ActiveSelf();
    }
};

// Regions 0 and 2 both belong to the player, so a tap taken on either would set attackPlanned; the
// failing cases can't pass merely because the region was unusable. No Update runs between Down and
// Up, so no press grows into a long one.
TEST(PointerRouter, APressReleasedOnItsRegionTapsItOnceAndNothingElseDoes) {
    struct Case {
        const char* what;
        PointerKind kind;
        bool secondFinger, releaseElsewhere;
        bool selects;
    };
    const Case cases[] = {
        {"mouse tap", PointerKind::Mouse, false, false, true},
        {"pen tap", PointerKind::Pen, false, false, true},
        {"finger tap", PointerKind::Touch, false, false, true},
        {"a second finger makes a pinch", PointerKind::Touch, true, false, false},
        {"released over another region", PointerKind::Mouse, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RouterWorld w;
        const Vec2 p = w.At(0), q = w.At(2);
        w.router().Down(c.kind, 1, p.x, p.y);
        if (c.secondFinger) w.router().Down(c.kind, 2, q.x, q.y);
        const Vec2 end = c.releaseElsewhere ? q : p;
        // The first finger lifts where it went down while the second still rests on the map, so
        // only the second finger can stop this from being a tap.
        w.router().Up(c.kind, 1, end.x, end.y, false);
        if (c.secondFinger) w.router().Up(c.kind, 2, q.x, q.y, false);
        EXPECT_EQ(w.g().attackPlanned, c.selects);
        // -1 is the cursor before anything has placed it, so a press that is no tap must leave it
        // there.
        EXPECT_EQ(w.router().Cursor(), c.selects ? 0 : -1) << "the cursor follows a tap";
    }
}

TEST(PointerRouter, DetailsAfterARestingMouseOrAHeldFingerNeverDuringAPinch) {
    {
        RouterWorld w;
        const Vec2 p = w.At(5);
        w.router().Move(PointerKind::Mouse, 1, p.x, p.y, false);
        w.router().Update(0.2f);
        EXPECT_FALSE(w.DetailsShown()) << "0.2 s is not a rest";
        // The rest time adds up over updates: 0.2 s shows nothing, 0.4 s in all does.
        w.router().Update(0.2f);
        EXPECT_TRUE(w.DetailsShown());
        EXPECT_EQ(w.router().DetailsRegion(), 5);
        w.router().Move(PointerKind::Mouse, 1, p.x + 1, p.y, true);
        EXPECT_FALSE(w.DetailsShown()) << "a held button hides them";
    }
    {
        RouterWorld w;
        const Vec2 p = w.At(0);
        w.router().Down(PointerKind::Touch, 1, p.x, p.y);
        w.router().Update(0.3f);
        // Held for 0.6 s in all. The release below is on the same region, so without the long
        // press it would count as a tap.
        w.router().Update(0.3f);
        EXPECT_TRUE(w.DetailsShown()) << "a long press shows them";
        w.router().Up(PointerKind::Touch, 1, p.x, p.y, false);
        EXPECT_FALSE(w.g().attackPlanned) << "and does not select";
    }
    // The second finger lands early in the first one's hold, or well into it; neither may leave
    // details showing once the pinch has begun.
    for (const float first : {0.1f, 0.5f}) {
        SCOPED_TRACE(first);
        RouterWorld w;
        const Vec2 p = w.At(0), q = w.At(1);
        w.router().Down(PointerKind::Touch, 1, p.x, p.y);
        w.router().Update(first);
        w.router().Down(PointerKind::Touch, 2, q.x, q.y);
        // Ten steps of 0.1 s with the first finger still, which brings its hold to 1.1 s or 1.5 s,
        // past the 0.6 s that shows details for a lone finger.
        for (int i = 0; i < 10; ++i) {
            w.router().Move(PointerKind::Touch, 2, q.x + float(i), q.y, true);
            w.router().Update(0.1f);
            EXPECT_FALSE(w.DetailsShown()) << "during the pinch";
        }
        w.router().Up(PointerKind::Touch, 1, p.x, p.y, false);
        w.router().Up(PointerKind::Touch, 2, q.x, q.y, false);
        // With both fingers up, a full second must not count as a resting pointer, though 0.4 s is
        // enough for a mouse.
        w.router().Update(1.0f);
        EXPECT_FALSE(w.DetailsShown()) << "after the pinch";
    }
}

TEST(PointerRouter, SmallWheelTurnsAddUpToAQuarterNotch) {
    RouterWorld w;
    for (int i = 0; i < 2; ++i) w.router().Wheel(10, 10, 10, 0);  // 0.1 notch back each
    w.game->input.BeginFrame(1.0f / 60);
    EXPECT_EQ(w.game->input.MouseScrollDelta(), 0.0f);
    // The third turn brings the sum to 0.3 notch, past the quarter, and the whole sum is
    // delivered, not just the last turn. Positive wheel values turn back, hence the minus sign.
    w.router().Wheel(10, 10, 10, 0);
    w.game->input.BeginFrame(1.0f / 60);
    EXPECT_NEAR(w.game->input.MouseScrollDelta(), -0.3f, 1e-6);
    w.router().Wheel(10, 10, -1, 1);  // a line forward is a third of a notch
    w.game->input.BeginFrame(1.0f / 60);
    // Exactly a third shows that the 0.3 was used up when delivered; left in the sum, it would
    // bring this down to about 0.03.
    EXPECT_NEAR(w.game->input.MouseScrollDelta(), 1.0f / 3, 1e-6);
}

TEST(PointerRouter, HostKeyNames) {
    // Key::Count stands for no key: the expected result for unbound names, the empty name and a
    // letter pressed with a modifier.
    const struct {
        const char* name;
        bool modifier;
        Key key;
    } cases[] = {
        {"ArrowLeft", false, Key::Left}, {"Left", false, Key::Left}, {" ", false, Key::Space},
        {"=", false, Key::Plus},         {"+", false, Key::Plus},    {"_", false, Key::Minus},
        {"n", false, Key::N},            {"N", false, Key::N},       {"Escape", false, Key::Escape},
        {"?", false, Key::Question},     {"7", false, Key::Digit7},  {"x", false, Key::Count},
        {"a", true, Key::Count},         {"", false, Key::Count},    {"Shift", false, Key::Count},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyFromHostName(c.name, c.modifier), c.key) << '"' << c.name << '"';
}

TEST(PointerRouter, TheKeyboardCursorSaysWhatATapThereDoesAndFollowsThePointerAndH) {
    RouterWorld w;
    PointerRouter& r = w.router();
    r.FocusMap(true, true);
    EXPECT_EQ(r.Cursor(), 0) << "the player's first region";
    EXPECT_NE(r.Announcement().find("Portugal (you)"), std::string::npos) << r.Announcement();
    EXPECT_TRUE(r.KeyDown("Enter", false, true));
    EXPECT_TRUE(w.g().attackPlanned) << "Enter taps the cursor's region";
    EXPECT_NE(r.Announcement().find("selected"), std::string::npos) << r.Announcement();
    // Step to a target: region 1 is Portugal's own neighbour (a move).
    const struct {
        const char* name;
        float dx, dy;
    } arrows[] = {{"ArrowRight", 1, 0}, {"ArrowLeft", -1, 0}, {"ArrowUp", 0, 1}, {"ArrowDown", 0, -1}};
    // Asks the map which arrow leads from region 0 to region 1 instead of assuming a layout. The
    // question is always put from region 0, not from the cursor, so the check below also catches
    // no arrow leading there, or a second one moving the cursor on.
    for (const auto& a : arrows)
        if (NeighbourInDirection(w.map, 0, a.dx, a.dy) == 1) r.KeyDown(a.name, false, true);
    ASSERT_EQ(r.Cursor(), 1);
    EXPECT_NE(r.Announcement().find("target: move troops here"), std::string::npos) << r.Announcement();
    // A region no tap can use says so on Enter: Portugal's region 5 while 0 is selected.
    w.router().Down(PointerKind::Mouse, 1, w.At(5).x, w.At(5).y);
    w.router().Up(PointerKind::Mouse, 1, w.At(5).x, w.At(5).y, false);
    EXPECT_EQ(r.Cursor(), 5) << "the cursor follows the mouse";
    // Region 5 is not next to 0, so the click moved the cursor but left 0 as the source; Enter
    // then has to explain itself instead of selecting 5.
    r.KeyDown("Enter", false, true);
    EXPECT_NE(r.Announcement().find("not a target of"), std::string::npos) << r.Announcement();
    // H: the camera glides home and the cursor goes with it, to one of the player's regions.
    w.Tap(0);  // withdraw
    // Region 40 is Italy's, which puts the cursor off the player's land, so that H has to move it
    // for the ownership check to pass.
    w.router().Down(PointerKind::Mouse, 1, w.At(40).x, w.At(40).y);
    w.router().Up(PointerKind::Mouse, 1, w.At(40).x, w.At(40).y, false);
    ASSERT_EQ(r.Cursor(), 40);
    r.KeyDown("h", false, true);
    EXPECT_TRUE(w.g().RegionIs(r.Cursor(), w.g().MyColor)) << r.Cursor();
    r.KeyDown("Enter", false, true);
    EXPECT_TRUE(w.g().attackPlanned) << "Enter after H selects a region of the player's";
}

// The same router through `conquest script`: what a host's events do, and what it would show.
TEST(PointerRouter, ScriptsDriveItAndPrintTheCursorAndThePanelOnTop) {
    MapData map = MakeGridTestMap();
    MemoryPreferenceStore prefs;
    ScriptSession session(map, prefs, 1);
    std::vector<std::string> printed;
    ScriptRunner runner(session, [&](const std::string& l) { printed.push_back(l); });
    std::string error;
    const char* script =
        "click TutorialCanvas/EndTutorialButton\n"
        "newgame 1\n"
        "frames 300\n"
        "print panel\n"
        "pointer down touch 7 0\n"
        "pointer up touch 7 0\n"
        "print attackPlanned\n"
        "print cursor\n"
        "hostkey ArrowRight map\n"
        "print cursor\n"
        "hostkey ?\n"
        "frame\n"
        "print panel\n"
        "hostkey Escape\n"
        "frame\n"
        "print panel\n"
        "print escapeMenuOpen\n";
    ASSERT_EQ(runner.Run(script, error), 0) << error;
    // Stops here on a wrong count, since the checks below index the list directly.
    ASSERT_EQ(printed.size(), 7u);
    EXPECT_EQ(printed[0], "panel = none");
    EXPECT_EQ(printed[1], "attackPlanned = true");
    // rfind from position 0 can only match at the start, so this tests the prefix; the
    // announcement follows it on the same line.
    EXPECT_EQ(printed[2].rfind("cursor = 0: ", 0), 0u) << printed[2];
    EXPECT_NE(printed[2].find("selected"), std::string::npos) << printed[2];
    EXPECT_EQ(printed[3].rfind("cursor = 1: ", 0), 0u) << printed[3];
    EXPECT_NE(printed[3].find("target: move troops here"), std::string::npos) << printed[3];
    EXPECT_EQ(printed[4], "panel = InputCanvas/KeyHelp (modal)");
    EXPECT_EQ(printed[5], "panel = none");
    // Escape was spent on closing the key list, so it must not have opened the game menu as well.
    EXPECT_EQ(printed[6], "escapeMenuOpen = false");
}

}  // namespace
}  // namespace conquest
