// The per-frame step: its order where the order shows, the permissions it computes every frame,
// the heads-up display, and the power bar's worked values.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestWorld.h"
#include "view/ZoomInZoomOutScript.h"

namespace conquest {
namespace {

constexpr float kFrame = 1.0f / 60;

TEST(PowerBar, WorkedValues) {
    struct Case {
        float power;
        const char* text;
        float width, x;
        uint8_t green;
    };
    const Case cases[] = {
        {0, "Army Power: 0%", 5.112603f, -132.55f, 2},
        {87.9f, "Army Power: 87%", 0.879f * 511.2603f, 80.355f, 202},
        {250, "Army Power: 250%", 511.2603f, 110, 230},
        {-3.7f, "Army Power: -3%", 5.112603f, -132.55f, 2},
    };
    TestWorld w;
    GameScript& g = w.g();
    g.MyColorIndex = 17;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        g.militaryPower[17] = c.power;
        g.PowerBar();
        EXPECT_EQ(g.PowerText->text->text, c.text);
        EXPECT_NEAR(g.PowerFiller->Size().x, c.width, 1e-3);
        EXPECT_NEAR(g.PowerFiller->Size().y, 45.092f, 1e-5);
        EXPECT_NEAR(g.PowerFiller->LocalPosition().x, c.x, 1e-3);
        EXPECT_EQ(g.PowerFiller->LocalPosition().y, 0);
        EXPECT_EQ(g.PowerColor, (Color{154, c.green, 15, 181}));
        EXPECT_TRUE(TintEquals(g.ArmyPower->image->tint, g.PowerColor));
        EXPECT_NEAR(g.powerScale, std::clamp(c.power / 100, 0.01f, 1.0f), 1e-6);
    }
}

TEST(FrameDriver, SelectionAndPanPermissionsFollowTheirSources) {
    struct Case {
        bool drag, cameraCanSelect, troopsMenu, escapeMenu;
        bool canSelect, zoomAndPan;
    };
    const Case cases[] = {
        {false, true, false, false, true, true},
        {false, false, false, false, false, true},  // a pan withholds selection, not panning
        {true, true, false, false, false, false},   // a drag withholds both, whatever the camera says
        {false, true, true, false, true, false},
        {false, true, false, true, true, false},    // the menu at start: nothing pans behind it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.drag << c.cameraCanSelect << c.troopsMenu << c.escapeMenu);
        TestWorld w;
        GameScript& g = w.g();
        g.armyDragStarted = c.drag;
        if (c.drag) {
            // A drag in progress holds its chain, and the pointer is still down.
            g.draggedArmiesIDs = {0};
            w.game->input.MouseButton(true);
        }
        g.troopsMenuOpen = c.troopsMenu;
        g.escapeMenuOpen = c.escapeMenu;
        w.game->cameraController->canSelect = c.cameraCanSelect;
        w.game->Frame(kFrame);
        EXPECT_EQ(g.canSelect, c.canSelect);
        EXPECT_EQ(g.ZoomAndPanAllowed, c.zoomAndPan);
    }
}

TEST(FrameDriver, ReleasingThePointerClearsTheToolkitSelection) {
    TestWorld w;
    GameScript& g = w.g();
    ObjId button = g.RegButton[5]->Id();
    w.tree().SetSelected(button);
    w.game->input.MouseButton(true);
    w.game->Frame(kFrame);
    EXPECT_EQ(w.tree().Selected(), button);  // held: the press keeps it
    w.game->input.MouseButton(false);
    w.game->Frame(kFrame);
    EXPECT_EQ(w.tree().Selected(), kNoObject);
}

TEST(FrameDriver, HeadsUpDisplayShowsThePlayersNationEvenBehindTheMenu) {
    TestWorld w;
    GameScript& g = w.g();
    ASSERT_TRUE(g.escapeMenuOpen);
    g.MyColorIndex = 23;
    g.MyColor = g.NationsColors[23];
    w.game->Frame(kFrame);
    EXPECT_TRUE(TintEquals(g.MyFlag->image->tint, g.MyColor));
    EXPECT_EQ(g.YourCountry->text->text, "Your Nation: Albania");

    // An idle frame rewrites nothing the host would have to redraw.
    std::vector<Change> changes;
    w.tree().TakeChanges(changes);
    w.game->Frame(kFrame);
    w.tree().TakeChanges(changes);
    for (const Change& c : changes) {
        EXPECT_NE(c.id, g.YourCountry->Id());
        EXPECT_NE(c.id, g.MyFlag->Id());
    }
}

// The game is over while play goes on (menu closed): the next frame opens the end-of-game menu,
// except in self-play.
void EndTheGame(TestWorld& w) {
    GameScript& g = w.g();
    g.escapeMenuOpen = false;
    w.tree().HideWithChildren(g.QuitMenu->Id());
    g.gameOver = g.youWon = true;
}

TEST(FrameDriver, GameOverMenuOpensOnlyOutsideSelfPlay) {
    for (bool autoWar : {false, true}) {
        SCOPED_TRACE(autoWar);
        TestWorld w;
        GameScript& g = w.g();
        EndTheGame(w);
        g.autoWar = autoWar;
        for (int i = 0; i < 3; ++i) w.game->Frame(kFrame);
        EXPECT_EQ(g.QuitMenu->ActiveSelf(), !autoWar);
        EXPECT_EQ(g.escapeMenuOpen, !autoWar);
        if (!autoWar) {
            EXPECT_EQ(g.WinText->text->text, "Congratulations!\nYou win!");
        }
    }
}

TEST(FrameDriver, TroopLabelsAreWrittenBeforeTheGameOverMenuOpens) {
    TestWorld w;
    GameScript& g = w.g();
    EndTheGame(w);
    g.RegArmy[7] = 4242;
    std::vector<Change> changes;
    w.tree().TakeChanges(changes);
    w.game->Frame(kFrame);
    w.tree().TakeChanges(changes);
    auto position = [&](ObjId id) {
        return std::find_if(changes.begin(), changes.end(), [id](const Change& c) { return c.id == id; }) -
               changes.begin();
    };
    ptrdiff_t label = position(g.ArmyText[7]->Id()), menu = position(g.QuitMenu->Id());
    ASSERT_LT(label, ptrdiff_t(changes.size()));
    ASSERT_LT(menu, ptrdiff_t(changes.size()));
    EXPECT_LT(label, menu);
    EXPECT_EQ(g.ArmyText[7]->text->text, "4242");
}

// The cooldown runs out in the same frame a reward is found: the countdown comes first, so the
// reward is granted rather than dropped.
TEST(FrameDriver, RecruitmentCountdownRunsBeforeTheRewardIsPlaced) {
    TestWorld w;
    GameScript& g = w.g();
    g.canBeReqruited = false;
    g.timeBeforeReqruit = 0.01f;
    g.reqruitNum = 1;
    w.game->Frame(0.1f);
    EXPECT_EQ(g.reqruitNum, 0);
    EXPECT_TRUE(g.reqruitedTroopsToBeDeployed);
    EXPECT_FALSE(g.canBeReqruited);
    EXPECT_EQ(g.timeBeforeReqruit, g.adsInterval);
}

// A drag that starts in this frame was not under way when the pan permission was computed: the
// camera may still move in that frame and stops from the next.
TEST(FrameDriver, PanPermissionIsComputedBeforeTheDragStep) {
    TestWorld w;
    GameScript& g = w.g();
    const int32_t nation = 40;
    const int32_t r = g.everyFirstRegion[nation];
    g.MyColorIndex = nation;
    g.MyColor = g.NationsColors[nation];
    g.FindRivals();
    ASSERT_FALSE(g.Rival[size_t(r)]);
    g.escapeMenuOpen = false;
    g.mouseOverArmy = true;
    g.mouseOverRegNum = r;
    g.timeElapsedToDrag = 0.19f;
    w.game->input.MouseButton(true);
    w.game->Frame(0.05f);
    ASSERT_TRUE(g.armyDragStarted) << "the frame's army drag step starts the drag";
    EXPECT_TRUE(g.ZoomAndPanAllowed);
    w.game->Frame(kFrame);
    EXPECT_FALSE(g.ZoomAndPanAllowed);
    EXPECT_FALSE(g.canSelect);
}

}  // namespace
}  // namespace conquest
