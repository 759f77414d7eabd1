// Alliances: the Alliance button's texts and price, paying and breaking, the hand-back of the
// ally's native land, and the ally's troops after a break.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayWorld.h"

namespace conquest {
namespace {

constexpr int32_t kSource = 8, kTarget = 9;  // Portugal's 8 borders Spain's 9

TEST(Alliances, PriceFollowsWorldTroopsAndTheNationsDensity) {
    struct Case {
        int32_t worldTroops;
        float density;
        int32_t cost;
    } cases[] = {{50000, 50, 300}, {123456, 37.5f, 600}, {1000000, 100, 10100}, {0, 50, 100}, {0, 1265, 100}};
    for (const Case& c : cases) {
        PlayWorld w;
        GameScript& g = w.g();
        std::fill(g.RegArmy.begin(), g.RegArmy.end(), 0);
        g.RegArmy[500] = c.worldTroops;
        g.densityPerCountry[1] = c.density;
        ASSERT_EQ(g.AllTroopsOnMap(), c.worldTroops);
        g.AllianceButtonText(g.SpainColor, 123.0f);  // the region's density plays no part
        EXPECT_EQ(g.allyCost, c.cost) << c.worldTroops << " troops, density " << c.density;
        EXPECT_EQ(g.allyStatus, "Enemy");
        EXPECT_EQ(g.allyTargetColor, g.SpainColor);
        EXPECT_EQ(g.AllianceText->text->text, "Click to dispatch " + std::to_string(c.cost) + " troops to form alliance");
    }
}

TEST(Alliances, LabelTellsWhatTheButtonWouldDo) {
    PlayWorld w;
    GameScript& g = w.g();
    g.myAllies[7] = g.FranceColor;
    g.AllianceButtonText(g.FranceColor, 1);
    EXPECT_EQ(g.allyStatus, "Ally");
    EXPECT_EQ(g.AllianceText->text->text, "This is your ally. Click to break alliance.");
    g.AllianceButtonText(g.MyColor, 1);
    EXPECT_EQ(g.allyStatus, "MyRegion");
    EXPECT_EQ(g.AllianceText->text->text, "Relocate troops between your regions");
    g.AllianceButtonText(g.ItalyColor, 1);
    EXPECT_EQ(g.allyStatus, "Enemy");
}

TEST(Alliances, TheWorldTotalDoesNotWrapAround) {
    PlayWorld w;
    GameScript& g = w.g();
    std::fill(g.RegArmy.begin(), g.RegArmy.end(), 2000000000);
    EXPECT_EQ(g.AllTroopsOnMap(), 2147483647);
}

TEST(Alliances, PayingExactlyThePriceFormsTheAllianceAndHandsBackNativeLand) {
    PlayWorld w;
    GameScript& g = w.g();
    w.Give(10, 0);  // Spain's native 10 is the player's, and the saved tint says so
    g.RegOrigColor[10] = ToTint(g.MyColor);
    w.Give(11, 0);  // 11 too, taken since its last highlight saved France's tint
    g.RegOrigColor[11] = ToTint(g.FranceColor);
    w.Give(12, 2);  // 12 is France's, taken from the player since its highlight saved the player's tint
    g.RegOrigColor[12] = ToTint(g.MyColor);
    g.RegArmy[10] = 55;
    g.myAllies[0] = g.ItalyColor;  // the first free slot is 1

    w.Tap(kSource);
    w.Tap(kTarget);
    ASSERT_EQ(g.allyStatus, "Enemy");
    const int32_t cost = g.allyCost, targetBefore = g.RegArmy[kTarget];
    g.RegArmy[kSource] = cost;
    w.Click(g.AllianceButton);

    EXPECT_EQ(g.RegArmy[kSource], 0);
    EXPECT_EQ(g.RegArmy[kTarget], targetBefore + cost);  // the price goes to the new ally's region
    EXPECT_EQ(g.myAllies[1], g.SpainColor);
    EXPECT_TRUE(g.IsAlly(g.SpainColor, g.MyColor));
    EXPECT_TRUE(g.RegionIs(kTarget, g.SpainColor));
    EXPECT_FALSE(g.troopsMenuOpen);
    EXPECT_FALSE(g.attackPlanned);
    EXPECT_FALSE(g.ToSendPanel->ActiveSelf());
    EXPECT_EQ(g.AllianceText->text->text, "Insufficient troops!");  // nothing left for a second one
    // The hand-back follows who holds each region now, not a saved tint from an old highlight.
    EXPECT_TRUE(g.RegionIs(10, g.SpainColor));
    EXPECT_EQ(g.RegArmy[10], 55);
    EXPECT_TRUE(g.RegionIs(11, g.SpainColor));
    EXPECT_TRUE(g.RegionIs(12, g.FranceColor));
}

TEST(Alliances, TooFewTroopsPayNothingAndLeaveThePanelOpen) {
    PlayWorld w;
    GameScript& g = w.g();
    w.Tap(kSource);
    w.Tap(kTarget);
    g.RegArmy[kSource] = g.allyCost - 1;
    const int32_t target = g.RegArmy[kTarget];
    w.Click(g.AllianceButton);
    EXPECT_EQ(g.RegArmy[kSource], g.allyCost - 1);
    EXPECT_EQ(g.RegArmy[kTarget], target);
    EXPECT_TRUE(g.troopsMenuOpen);
    EXPECT_EQ(g.AllianceText->text->text, "Insufficient troops!");
    EXPECT_TRUE(std::all_of(g.myAllies.begin(), g.myAllies.end(), [&](Color c) { return c == g.NullColor; }));
}

TEST(Alliances, BreakingKeepsThePanelAndSendThenFightsTheFormerAlly) {
    PlayWorld w;
    GameScript& g = w.g();
    g.myAllies[4] = g.SpainColor;
    g.RegArmy[kSource] = 5000;
    g.RegArmy[kTarget] = 1;
    w.Tap(kSource);
    w.Tap(kTarget);
    EXPECT_EQ(g.AllianceText->text->text, "This is your ally. Click to break alliance.");
    w.Click(g.AllianceButton);
    EXPECT_EQ(g.myAllies[4], g.NullColor);
    EXPECT_EQ(g.AllianceText->text->text, "Alliance broken!");
    EXPECT_TRUE(g.troopsMenuOpen);
    EXPECT_EQ(g.allyStatus, "Ally");
    w.Click(g.AllianceButton);  // a second press finds no slot and says the same
    EXPECT_EQ(g.AllianceText->text->text, "Alliance broken!");

    g.troopsToSend = 5000;
    w.Click(g.SendButton);
    EXPECT_TRUE(g.RegionIs(kTarget, g.MyColor));  // a battle, not a gift
    EXPECT_LE(g.RegArmy[kTarget], 5000);
    EXPECT_EQ(g.RegArmy[kSource], 0);
}

TEST(Alliances, SendTroopsToAllyHandsOverTheWholeArmy) {
    PlayWorld w;
    GameScript& g = w.g();
    g.RegArmy[kSource] = 321;
    g.RegArmy[kTarget] = 9;
    g.SendTroopsToAlly(kSource, kTarget);
    EXPECT_EQ(g.RegArmy[kSource], 0);
    EXPECT_EQ(g.RegArmy[kTarget], 330);
}

}  // namespace
}  // namespace conquest
