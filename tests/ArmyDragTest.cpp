// Army dragging and the region button tracking under it: hold, chain, mark a target, release;
// the route line; the 0.15 s press rule and the exit rules of the tracking.
#include <gtest/gtest.h>

#include "PlayWorld.h"
#include "view/ZoomInZoomOutScript.h"

namespace conquest {
namespace {

constexpr float kDt = 1.0f / 16;  // exact in binary: the thresholds are compared strictly

// Holds on `r` until the drag starts: 0.15 s to count as over it, then 0.2 s more.
void StartDrag(PlayWorld& w, int32_t r) {
    w.Press(r);
    for (int k = 0; k < 40 && !w.g().armyDragStarted; ++k) w.Step(kDt);
    ASSERT_TRUE(w.g().armyDragStarted);
}

// Moves onto `r` and stays long enough for the tracking to report it and the drag to see it.
void MoveOnto(PlayWorld& w, int32_t r) {
    w.Over(r);
    w.Steps(5, kDt);
}

TEST(ArmyDrag, NoDragStartsWhileASourceIsSelected) {
    PlayWorld w;
    GameScript& g = w.g();
    w.Tap(1);  // region 1 selected: its neighbours 0 and 2 wear the highlight
    ASSERT_TRUE(g.attackPlanned);
    ASSERT_TRUE(g.RegionIs(2, g.MoveColor));
    w.Press(2);
    w.Steps(20, kDt);
    EXPECT_FALSE(g.armyDragStarted);
    EXPECT_TRUE(g.myLine->polyline->points.size() <= 1u);
    w.Release();
    w.Step(kDt);
    w.Tap(1);  // withdrawn: the hold can start a drag again
    ASSERT_FALSE(g.attackPlanned);
    StartDrag(w, 2);
}

TEST(ArmyDrag, AChainOntoAnEnemyCollectsAndAttacks) {
    PlayWorld w;
    GameScript& g = w.g();
    g.RegArmy[0] = 400;
    g.RegArmy[1] = 300;
    g.RegStronghold[1] = true;  // emptied like any other link of the chain
    g.RegArmy[2] = 200;
    g.RegArmy[34] = 1;  // France, below 2
    StartDrag(w, 0);
    EXPECT_EQ(g.draggedArmiesIDs, (std::vector<int32_t>{0}));
    MoveOnto(w, 1);
    MoveOnto(w, 2);
    EXPECT_EQ(g.draggedArmiesIDs, (std::vector<int32_t>{0, 1, 2}));
    MoveOnto(w, 34);
    EXPECT_TRUE(g.draggedArmyAttack);
    EXPECT_EQ(g.draggedArmyToEnemyID, 34);

    // The line runs through the chain's anchors to the target's.
    const std::vector<Vec3>& line = g.myLine->polyline->points;
    auto anchor = [&](int32_t r, float z) {
        Vec3 p = g.ArmyText[size_t(r)]->WorldPosition();
        return Vec3{p.x, p.y, z};
    };
    ASSERT_EQ(line.size(), 5u);
    EXPECT_TRUE(line[0] == anchor(0, 0));
    EXPECT_TRUE(line[1] == anchor(1, 0));
    EXPECT_TRUE(line[2] == anchor(2, 0));
    EXPECT_TRUE(line[3] == anchor(2, 0));
    EXPECT_TRUE(line[4] == anchor(34, -1));
    EXPECT_EQ(g.myLine->polyline->startWidth, 20.0f);
    EXPECT_TRUE(g.myLine->polyline->endColor == (Tint{1, 1, 1, 1}));

    w.Release();
    w.Step(kDt);
    EXPECT_FALSE(g.armyDragStarted);
    EXPECT_EQ(g.draggedArmiesSum, 900);
    EXPECT_EQ(g.RegArmy[0], 0);
    EXPECT_EQ(g.RegArmy[1], 0);
    // The player's battle leaves nothing behind in the attacking region.
    EXPECT_EQ(g.RegArmy[2], 0);
    EXPECT_TRUE(g.RegionIs(34, g.MyColor));
    EXPECT_GT(g.RegArmy[34], 0);
    EXPECT_LE(g.RegArmy[34], 900);
    EXPECT_FALSE(g.Rival[34]);  // the release refreshed the flags
    EXPECT_EQ(line.size(), 1u);
}

TEST(ArmyDrag, OntoAnAllyHandsTheCollectedArmyOver) {
    PlayWorld w;
    GameScript& g = w.g();
    g.myAllies[0] = g.SpainColor;
    g.RegArmy[7] = 70;
    g.RegArmy[8] = 80;
    g.RegArmy[9] = 9;
    StartDrag(w, 7);
    MoveOnto(w, 8);
    MoveOnto(w, 9);
    w.Release();
    w.Step(kDt);
    EXPECT_EQ(g.RegArmy[7], 0);
    EXPECT_EQ(g.RegArmy[8], 0);
    EXPECT_EQ(g.RegArmy[9], 159);
    EXPECT_TRUE(g.RegionIs(9, g.SpainColor));
}

TEST(ArmyDrag, OnlyNeighboursOfTheEndJoinAndOnlyTheFirstForeignRegionIsTheTarget) {
    PlayWorld w;
    GameScript& g = w.g();
    StartDrag(w, 7);
    MoveOnto(w, 5);  // own, but not next to 7
    MoveOnto(w, 7);  // already in the chain
    EXPECT_EQ(g.draggedArmiesIDs, (std::vector<int32_t>{7}));
    MoveOnto(w, 8);
    MoveOnto(w, 9);   // Spain: the target
    MoveOnto(w, 40);  // Italy, also next to 8: ignored
    MoveOnto(w, 7);   // and the chain no longer grows
    EXPECT_EQ(g.draggedArmyToEnemyID, 9);
    EXPECT_EQ(g.draggedArmiesIDs, (std::vector<int32_t>{7, 8}));
    const int32_t italy = g.RegArmy[40];
    w.Release();
    w.Step(kDt);
    EXPECT_EQ(g.RegArmy[40], italy);
    EXPECT_TRUE(g.RegionIs(40, g.ItalyColor));
}

TEST(ArmyDrag, AReleaseWithoutTargetOnlyCollects) {
    PlayWorld w;
    GameScript& g = w.g();
    g.RegArmy[3] = 30;
    g.RegArmy[4] = 40;
    g.Rival[20] = false;  // stale on purpose: no rival check may run
    StartDrag(w, 3);
    MoveOnto(w, 4);
    w.Release();
    w.Step(kDt);
    EXPECT_EQ(g.RegArmy[3], 0);
    EXPECT_EQ(g.RegArmy[4], 70);
    EXPECT_FALSE(g.Rival[20]);
    EXPECT_EQ(g.myLine->polyline->points.size(), 1u);
}

TEST(ArmyDrag, HoldTimeIsKeptAcrossPressesUntilADragStarts) {
    PlayWorld w;
    GameScript& g = w.g();
    g.mouseOverArmy = true;
    g.mouseOverRegNum = 2;
    Input& in = w.game->input;
    in.MouseButton(true);
    in.BeginFrame(0.125f);
    g.DragArmy();
    in.MouseButton(false);
    in.BeginFrame(0.125f);
    g.DragArmy();
    EXPECT_EQ(g.timeElapsedToDrag, 0.125f);  // kept through the release
    EXPECT_FALSE(g.armyDragStarted);
    in.MouseButton(true);
    in.BeginFrame(0.0625f);
    g.DragArmy();
    EXPECT_FALSE(g.armyDragStarted);  // 0.1875 s
    in.BeginFrame(0.0625f);
    g.DragArmy();
    EXPECT_TRUE(g.armyDragStarted);  // 0.25 s
    EXPECT_EQ(g.timeElapsedToDrag, 0.0f);
    EXPECT_EQ(g.draggedArmiesIDs, (std::vector<int32_t>{2}));
}

TEST(ArmyDrag, AForeignRegionNeverStartsADrag) {
    PlayWorld w;
    GameScript& g = w.g();
    w.Press(9);
    w.Steps(20, kDt);
    EXPECT_TRUE(g.mouseOverArmy);
    EXPECT_EQ(g.mouseOverRegNum, 9);
    EXPECT_EQ(g.timeElapsedToDrag, 0.0f);
    EXPECT_FALSE(g.armyDragStarted);
}

TEST(ButtonSelect, ReportsAPressHeldForMoreThanAnEighthOfASecondAndAHalf) {
    PlayWorld w;
    GameScript& g = w.g();
    ButtonSelect& b = *g.buttonSelects[5];
    EXPECT_EQ(b.buttonID, 5);
    w.Press(5);
    w.Step(0.15f);
    EXPECT_FALSE(g.mouseOverArmy) << "0.15 s exactly is not enough";
    EXPECT_EQ(b.TimePassedSincePressed, 0.15f);
    w.Step(0.001f);
    EXPECT_TRUE(g.mouseOverArmy);
    EXPECT_EQ(g.mouseOverRegNum, 5);
    EXPECT_TRUE(b.selected);
    EXPECT_EQ(b.TimePassedSincePressed, 0.0f);
}

TEST(ButtonSelect, APanningCameraWithholdsTheCountUnlessADragIsUnderWay) {
    PlayWorld w;
    GameScript& g = w.g();
    w.game->cameraController->canSelect = false;
    w.Press(5);
    w.Steps(10, kDt);
    EXPECT_FALSE(g.mouseOverArmy);
    EXPECT_EQ(g.buttonSelects[5]->TimePassedSincePressed, 0.0f);
    g.armyDragStarted = true;  // as if a drag from 5 were under way
    g.draggedArmiesIDs = {5};
    w.Steps(3, kDt);
    EXPECT_TRUE(g.mouseOverArmy);
}

TEST(ButtonSelect, LeavingAnOwnRegionWithdrawsTheReportButLeavingAForeignOneKeepsIt) {
    PlayWorld w;
    GameScript& g = w.g();
    w.Press(8);
    w.Steps(3, kDt);
    ASSERT_TRUE(g.mouseOverArmy);
    w.Over(9);  // leaves own 8
    EXPECT_FALSE(g.mouseOverArmy);
    EXPECT_FALSE(g.buttonSelects[8]->isFocused);
    w.Steps(3, kDt);
    ASSERT_TRUE(g.mouseOverArmy);
    EXPECT_EQ(g.mouseOverRegNum, 9);
    w.Over(10);  // leaves foreign 9
    EXPECT_TRUE(g.mouseOverArmy);
    EXPECT_EQ(g.mouseOverRegNum, 9);

    // The release clears the toolkit's selection, which resets the pressed button like an exit.
    w.Press(3);
    w.Steps(3, kDt);
    ASSERT_TRUE(g.buttonSelects[3]->selected);
    w.Release();
    w.Step(kDt);
    EXPECT_FALSE(g.buttonSelects[3]->selected);
    EXPECT_FALSE(g.mouseOverArmy);
}

}  // namespace
}  // namespace conquest
