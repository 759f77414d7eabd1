// Region selection and targeting: the tap handler's state machine, the painted targets, the
// command buttons, the dispatch panel's opening and closing, and placing recruits.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "PlayWorld.h"

namespace conquest {
namespace {

// Taps and button clicks go through PlayWorld into the game script, and the tests then compare the
// script's public fields, region colours and button states with what is expected. A tap on an own
// region makes it the source and paints the regions it can send to; a tap on a painted region
// swaps the paint for an open dispatch panel; Cancel or the panel's close button leads back to
// idle. SelState holds the four fields that tell these states apart, and Painted supplies the
// highlighted regions. Later taps depend on what earlier ones left behind, so the order of calls
// within a world matters.
struct SelState {
    bool attackPlanned, targetsRed, troopsMenuOpen;
    int32_t attackInitiator;
};

// Reads the highlight back from the region colours, so an open panel's target counts as painted
// too. An idle map gives an empty set.
std::set<int32_t> Painted(GameScript& g) {
    std::set<int32_t> out;
    for (int32_t r = 0; r < g.RegN; ++r)
        if (g.RegionIs(r, g.MoveColor)) out.insert(r);
    return out;
}

TEST(Selection, FollowsTheStateTable) {
    PlayWorld w;
    GameScript& g = w.g();
    const SelState idle{false, false, false, kNoRegion};
    // The lambdas hold references to w and g, so the steps must run while both are in scope.
    struct Step {
        const char* what;
        std::function<void()> act;
        SelState want;
        std::set<int32_t> painted;
    };
    const std::vector<Step> steps = {
        {"tap own 0: source selected", [&] { w.Tap(0); }, {true, true, false, 0}, {1, 32}},
        {"tap own unpainted 5: nothing", [&] { w.Tap(5); }, {true, true, false, 0}, {1, 32}},
        {"tap foreign unpainted 40: nothing", [&] { w.Tap(40); }, {true, true, false, 0}, {1, 32}},
        {"tap 0 again: idle", [&] { w.Tap(0); }, idle, {}},
        {"tap 0: selected again", [&] { w.Tap(0); }, {true, true, false, 0}, {1, 32}},
        {"Cancel: idle, nothing left behind", [&] { w.Click(g.CancelButton); }, idle, {}},
        {"tap 0 after Cancel: selected at once", [&] { w.Tap(0); }, {true, true, false, 0}, {1, 32}},
        {"Cancel", [&] { w.Click(g.CancelButton); }, idle, {}},
        {"tap another own region 3: selected", [&] { w.Tap(3); }, {true, true, false, 3}, {2, 4, 35}},
        {"tap painted enemy 35: panel open", [&] { w.Tap(35); }, {true, false, true, kNoRegion}, {35}},
        {"tap on the map while open: ignored", [&] { w.Tap(3); }, {true, false, true, kNoRegion}, {35}},
        {"close: idle", [&] { w.Click(g.SendMenuCloseButton); }, idle, {}},
    };
    // All steps share one world and start from the state the previous step left. Adding, removing
    // or moving a step changes what the later ones should expect, and one wrong transition can
    // make the rest fail as well.
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(g.attackPlanned, s.want.attackPlanned) << s.what;
        EXPECT_EQ(g.targetsRed, s.want.targetsRed) << s.what;
        EXPECT_EQ(g.troopsMenuOpen, s.want.troopsMenuOpen) << s.what;
        EXPECT_EQ(g.attackInitiator, s.want.attackInitiator) << s.what;
        EXPECT_EQ(Painted(g), s.painted) << s.what;
    }
    // The panel remembered its source and target; closing gave the target its holder back.
    EXPECT_EQ(g.attackInit, 3);  // copied from attackInitiator by the last accepted tap
    EXPECT_EQ(g.attackedRegion, 35);
    EXPECT_TRUE(g.RegionIs(35, g.FranceColor));
    // Region 2 was offered by the tap on 3 but not chosen, so it must have its holder's colour
    // back too.
    EXPECT_TRUE(g.RegionIs(2, g.PortugalColor));
}

TEST(Selection, PaintsEveryRegionWhoseRowListsTheSource) {
    // Region 2 no longer lists 1, though 1 still lists 2.
    PlayWorld w(1, 1, [](MapData& m) { m.regions[2].neighbours = {3, 34}; });
    GameScript& g = w.g();
    // Done before the tap, because the tint saved when the region is painted must be the new
    // holder's.
    w.Give(34, 1);  // whoever holds a region, it is offered
    w.Tap(2);
    // Region 1 is offered although 2's own row is now {3, 34}: the offers come from the rows that
    // name the source, not from the source's row.
    EXPECT_EQ(Painted(g), (std::set<int32_t>{1, 3, 34}));
    // The saved tints are the holders' colours.
    EXPECT_TRUE(TintEquals(g.RegOrigColor[34], g.SpainColor));
    EXPECT_TRUE(TintEquals(g.RegOrigColor[1], g.PortugalColor));
    // This deselects 2 first. Region 1 is still painted, so tapping it straight away would open
    // the panel instead of making it the source.
    w.Tap(2);
    w.Tap(1);
    EXPECT_EQ(Painted(g), (std::set<int32_t>{0, 33}));  // 2 does not list 1, so it is not offered
}

TEST(Selection, OpeningThePanelOnAnOwnRegionOffersRelocation) {
    PlayWorld w;
    GameScript& g = w.g();
    // Set before the tap, since selecting the source is what fills initiatorArmy.
    g.RegArmy[0] = 640;
    w.Tap(0);
    EXPECT_EQ(g.initiatorArmy, 640);
    EXPECT_TRUE(g.GatherTroopsButton->ActiveSelf());
    EXPECT_TRUE(g.CancelButton->ActiveSelf());
    w.Tap(1);
    EXPECT_TRUE(g.ToSendPanel->ActiveSelf());
    // The children are switched along with the panel, so their own flags are checked here and
    // again after closing.
    for (ObjId c : g.ToSendPanel->Children()) EXPECT_TRUE(w.tree()[c].ActiveSelf()) << w.tree()[c].Name();
    EXPECT_FALSE(g.GatherTroopsButton->ActiveSelf());
    EXPECT_FALSE(g.CancelButton->ActiveSelf());
    EXPECT_FALSE(g.StrongholdButton->ActiveSelf());
    EXPECT_EQ(g.allyStatus, "MyRegion");
    EXPECT_EQ(g.AllianceText->text->text, "Relocate troops between your regions");
    // The source lives on in attackInit; attackInitiator is already back to kNoRegion once the
    // panel is open.
    EXPECT_EQ(g.attackInit, 0);
    EXPECT_EQ(g.attackedRegion, 1);
    EXPECT_TRUE(g.RegionIs(1, g.MoveColor));   // the target keeps the highlight while the panel is open
    EXPECT_TRUE(g.RegionIs(32, g.FranceColor));  // the other offers are withdrawn

    w.Click(g.SendMenuCloseButton);
    EXPECT_FALSE(g.ToSendPanel->ActiveSelf());
    for (ObjId c : g.ToSendPanel->Children()) EXPECT_FALSE(w.tree()[c].ActiveSelf());
    EXPECT_TRUE(g.RegionIs(1, g.PortugalColor));
    EXPECT_FALSE(g.attackPlanned);  // the turn may end again
}

TEST(Selection, StrongholdButtonFollowsTroopsAndFortification) {
    // The first two cases sit on either side of the limit: 999 troops hide the button, 1000 show
    // it. A fortified region shows it even with 5 troops, but with the StrongholdOff picture.
    struct Case {
        int32_t troops;
        bool fortified, shown, pictureOff;
    } cases[] = {{999, false, false, false}, {1000, false, true, false}, {5, true, true, true}, {4000, true, true, true}};
    for (const Case& c : cases) {
        PlayWorld w;
        GameScript& g = w.g();
        g.RegArmy[4] = c.troops;
        g.RegStronghold[4] = c.fortified;
        w.Tap(4);
        EXPECT_EQ(g.StrongholdButton->ActiveSelf(), c.shown) << c.troops;
        // The picture is compared even when the button is hidden, so 999 troops still expect
        // StrongholdOn.
        EXPECT_EQ(g.StrongholdButton->button->picture, c.pictureOff ? g.StrongholdOff : g.StrongholdOn) << c.troops;
    }
}

TEST(Selection, TapsAreIgnoredWhileBlocked) {
    // Each case sets one blocking flag on a fresh world, so an ignored tap can only be due to that
    // flag.
    struct Case {
        const char* what;
        std::function<void(GameScript&)> block;
    };
    const Case cases[] = {
        {"camera withholds selection", [](GameScript& g) { g.canSelect = false; }},
        {"game menu open", [](GameScript& g) { g.escapeMenuOpen = true; }},
        {"army drag under way", [](GameScript& g) { g.armyDragStarted = true; }},
        {"recruits waiting", [](GameScript& g) { g.reqruitedTroopsToBeDeployed = true; }},
    };
    for (const Case& c : cases) {
        PlayWorld w;
        GameScript& g = w.g();
        c.block(g);
        w.Tap(0);
        EXPECT_FALSE(g.attackPlanned) << c.what;
        EXPECT_TRUE(Painted(g).empty()) << c.what;
        EXPECT_EQ(g.attackInitiator, kNoRegion) << c.what;
    }
}

TEST(Selection, AWaitingRecruitmentIsPlacedOnAnOwnRegionOnly) {
    PlayWorld w;
    GameScript& g = w.g();
    g.reqruitedTroopsToBeDeployed = true;
    g.reqruitedTroops = 77;
    // Read before the taps, so the checks measure the change of 77 and do not depend on the
    // start-up armies.
    const int32_t foreign = g.RegArmy[9], own = g.RegArmy[6];
    w.Tap(9);
    EXPECT_EQ(g.RegArmy[9], foreign);
    EXPECT_TRUE(g.reqruitedTroopsToBeDeployed);
    w.Tap(6);
    EXPECT_EQ(g.RegArmy[6], own + 77);
    EXPECT_FALSE(g.reqruitedTroopsToBeDeployed);
    EXPECT_FALSE(g.attackPlanned);  // the placing tap selects nothing
    EXPECT_TRUE(Painted(g).empty());
    // The same region again: had the waiting flag survived, the army would now be own + 154.
    w.Tap(6);
    EXPECT_EQ(g.RegArmy[6], own + 77);  // placed once
    EXPECT_TRUE(g.attackPlanned);       // and taps select again
}

}  // namespace
}  // namespace conquest
