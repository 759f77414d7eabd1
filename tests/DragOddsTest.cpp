// The odds a drag shows once it has marked a target: the chain's whole army (half of it from a
// stronghold) against the target's defenders, computed as the battle's own rules give them, and
// gone with the drag.
#include <gtest/gtest.h>

#include <string>

#include "PlayWorld.h"
#include "info/InfoText.h"
#include "input/DragOdds.h"

namespace conquest {
namespace {

constexpr float kDt = 1.0f / 16;

std::string Shown(PlayWorld& w) {
    w.game->dragOdds->Update();
    const DisplayObject* o = w.tree().Get(w.tree().Find("InputCanvas/DragOdds"));
    return o && o->ActiveSelf() ? o->text->text : "";
}

TEST(DragOdds, TheChainsSumAgainstTheMarkedTargetUntilRelease) {
    for (const bool fortified : {false, true}) {
        SCOPED_TRACE(fortified);
        PlayWorld w;
        GameScript& g = w.g();
        g.RegArmy[0] = 400;
        g.RegArmy[1] = 100;
        g.RegArmy[2] = 200;
        g.RegStronghold[2] = fortified;  // the chain's end: the battle sends half from it
        g.RegArmy[34] = 250;             // France, below 2
        w.Press(0);
        for (int k = 0; k < 40 && !g.armyDragStarted; ++k) w.Step(kDt);
        ASSERT_TRUE(g.armyDragStarted);
        EXPECT_EQ(Shown(w), "") << "no target yet";
        for (int32_t r : {1, 2}) {
            w.Over(r);
            w.Steps(5, kDt);
        }
        w.Over(34);
        w.Steps(5, kDt);
        ASSERT_TRUE(g.draggedArmyAttack);
        DispatchOdds d;
        d.battle = true;
        const int32_t sent = fortified ? 350 : 700;
        d.plan = BattlePlan{sent, 250, AttackerLossBound(g.RegionMilitaryPower(34)),
                            DefenderLossBound(g.RegionMilitaryPower(2), sent), 1, 2};
        d.odds = ComputeOdds(d.plan);
        EXPECT_EQ(Shown(w), "Dragged army: 700 troops · " + OddsLine(d));
        w.Release();
        w.Step(kDt);
        EXPECT_EQ(Shown(w), "") << "gone with the drag";
    }
}

}  // namespace
}  // namespace conquest
