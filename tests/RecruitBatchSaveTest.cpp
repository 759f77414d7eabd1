// A batch of recruits waiting to be placed is kept with the saved game, under keys of its own; a
// save without them still loads, with no batch.
#include <gtest/gtest.h>

#include "SavedWorld.h"

namespace conquest {
namespace {

const char kMenuButton[] = "InputCanvas/Flag/MenuButton";
const char kResume[] = "InputCanvas/EscapeMenu/ResumeButton";

// A game saved by opening the menu while 457 recruits wait to be placed.
MemoryPreferenceStore SavedWithBatch() {
    TestWorld w(3);
    GameScript& g = w.g();
    PlayInto(g, 3);
    g.canBeReqruited = false;
    g.timeBeforeReqruit = g.adsInterval;
    g.reqruitedTroopsToBeDeployed = true;
    g.reqruitedTroops = 457;
    g.escapeMenuOpen = false;
    EXPECT_TRUE(w.game->Click(kMenuButton));
    MemoryPreferenceStore kept;
    kept.Replace(w.prefs.Values());
    return kept;
}

TEST(RecruitBatchSave, AWaitingBatchSurvivesARestart) {
    TestWorld w(9);
    GameScript& g = w.g();
    w.prefs.Replace(SavedWithBatch().Values());
    ASSERT_TRUE(w.game->Click(kResume));
    EXPECT_TRUE(g.reqruitedTroopsToBeDeployed);
    EXPECT_EQ(g.reqruitedTroops, 457);
    EXPECT_FALSE(g.canBeReqruited);
    w.game->Frame(1.0f);
    EXPECT_EQ(g.ReqruitButtonText->text->text, "Tap region to deploy 457 troops");
    EXPECT_FLOAT_EQ(g.timeBeforeReqruit, g.adsInterval);  // the wait stays frozen until they are placed

    int32_t own = 0;
    while (!g.RegionIs(own, g.MyColor)) ++own;
    const int32_t before = g.RegArmy[size_t(own)];
    g.canSelect = true;
    ASSERT_TRUE(w.game->Click("Canvas/Buttons/" + std::to_string(own)));
    EXPECT_EQ(g.RegArmy[size_t(own)], before + 457);
    EXPECT_FALSE(g.reqruitedTroopsToBeDeployed);
}

TEST(RecruitBatchSave, SavesWithoutTheKeysLoadAndBadOnesAreDamage) {
    struct Case {
        const char* what;
        bool drop;  // the save was written before the keys existed
        int32_t waiting, troops;
        bool loads;
    };
    for (const Case& c : {Case{"no keys", true, 0, 0, true}, Case{"no batch", false, 0, 0, true},
                          Case{"flag not 0 or 1", false, 2, 457, false}, Case{"negative troops", false, 1, -5, false}}) {
        SCOPED_TRACE(c.what);
        MemoryPreferenceStore saved = SavedWithBatch();
        auto values = saved.Values();
        if (c.drop) {
            values.erase("reqruitedTroopsToBeDeployed");
            values.erase("reqruitedTroops");
        } else {
            values["reqruitedTroopsToBeDeployed"].i = c.waiting;
            values["reqruitedTroops"].i = c.troops;
        }
        TestWorld w(9);
        GameScript& g = w.g();
        w.prefs.Replace(values);
        g.reqruitedTroopsToBeDeployed = true;  // a batch in memory belongs to another game
        ASSERT_TRUE(w.game->Click(kResume));
        EXPECT_EQ(g.escapeMenuOpen, !c.loads);
        if (c.loads) {
            EXPECT_FALSE(g.reqruitedTroopsToBeDeployed);
            EXPECT_EQ(g.MyColorIndex, 23);
        } else {
            EXPECT_FALSE(g.PlayerHasNation());  // nothing of the damaged save was applied
        }
    }
}

}  // namespace
}  // namespace conquest
