// Recruitment: a reward becomes a batch of recruits, and the Recruit button counts the cooldown
// down in minutes and seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "PlayWorld.h"

namespace conquest {
namespace {

// One frame of the two recruitment steps, in the per-frame driver's order.
void RecruitFrame(PlayWorld& w, float dt) {
    // The frame time has to be set first, because the cooldown is counted down by it.
    w.game->input.BeginFrame(dt);
    w.g().ReqruitButtonTextChange();
    w.g().ToggleReqruitPlacement();
}

// Returns a reference to the live text, so a caller that wants to keep a label across frames must
// copy it.
const std::string& Label(PlayWorld& w) { return w.g().ReqruitButtonText->text->text; }

TEST(Recruitment, DefaultCooldownCountsDownToReady) {
    PlayWorld w;
    GameScript& g = w.g();
    g.canBeReqruited = false;
    g.timeBeforeReqruit = 30;
    std::vector<std::string> shown;
    // Two limits end the loop if the button never becomes ready: 31 seconds of frames, one more
    // than the cooldown, and 40 different labels.
    for (int k = 0; k < 60 * 31 && shown.size() < 40; ++k) {
        RecruitFrame(w, 1.0f / 60);
        // Only changes are noted, so the many frames that show "0:29" count once.
        if (shown.empty() || shown.back() != Label(w)) shown.push_back(Label(w));
        if (g.canBeReqruited && Label(w) == "Reqruit More Troops") break;
    }
    std::vector<std::string> want;
    // Seconds are rounded down, and the first frame already leaves 29.98, so "0:30" never appears:
    // the list runs from "0:29" to "0:00" and then the ready text.
    for (int s = 29; s >= 0; --s) want.push_back(s >= 10 ? "0:" + std::to_string(s) : "0:0" + std::to_string(s));
    want.push_back("Reqruit More Troops");
    EXPECT_EQ(shown, want);
    EXPECT_EQ(g.timeBeforeReqruit, 0.0f);
}

TEST(Recruitment, LabelShowsMinutesAndTwoDigitSeconds) {
    // The label shows what is left after the frame: 150 - 0.02 is 149.98, shown as 2:29, and 65.5
    // - 0.5 is 65, shown as 1:05. 0.25 - 0.5 would fall below zero and shows 0:00. 200 - 1 is 199,
    // still above the 180 limit.
    struct Case {
        float before, dt;
        const char* label;
    } cases[] = {
        {150.0f, 0.02f, "2:29"}, {126.0f, 0.5f, "2:05"}, {121.0f, 1.0f, "2:00"}, {119.5f, 0.5f, "1:59"},
        {65.5f, 0.5f, "1:05"},   {60.5f, 0.5f, "1:00"},  {59.75f, 0.5f, "0:59"}, {9.5f, 0.5f, "0:09"},
        {0.25f, 0.5f, "0:00"},
        {200.0f, 1.0f, "keep me"},  // three minutes or more: the label is left alone
    };
    for (const Case& c : cases) {
        PlayWorld w;
        GameScript& g = w.g();
        g.canBeReqruited = false;
        g.timeBeforeReqruit = c.before;
        g.ReqruitButtonText->SetText("keep me");
        RecruitFrame(w, c.dt);
        EXPECT_EQ(Label(w), c.label) << "from " << c.before;
    }
}

TEST(Recruitment, ARewardBecomesABatchThatWaitsAndFreezesTheCooldown) {
    PlayWorld w;
    GameScript& g = w.g();
    // With all other armies at zero, the million troops in region 300 are the whole world's
    // strength. The batch must then lie between 0.1 and 0.2 percent of it, and the tapped region
    // starts empty.
    std::fill(g.RegArmy.begin(), g.RegArmy.end(), 0);
    g.RegArmy[300] = 1000000;
    g.reqruitNum = 2;  // two completions before the frame make one batch
    RecruitFrame(w, 1.0f / 60);
    EXPECT_EQ(Label(w), "Reqruit More Troops");  // the label step ran before the reward was taken
    EXPECT_EQ(g.reqruitNum, 0);
    EXPECT_FALSE(g.canBeReqruited);
    EXPECT_TRUE(g.reqruitedTroopsToBeDeployed);
    EXPECT_GE(g.reqruitedTroops, 1000);
    EXPECT_LE(g.reqruitedTroops, 2000);
    const int32_t batch = g.reqruitedTroops;

    // Two seconds of frames; a running cooldown would be down to about 28 by now.
    for (int k = 0; k < 120; ++k) RecruitFrame(w, 1.0f / 60);
    EXPECT_EQ(g.timeBeforeReqruit, 30.0f);  // frozen while the batch waits
    EXPECT_EQ(Label(w), "Tap region to deploy " + std::to_string(batch) + " troops");

    g.reqruitNum = 1;  // a reward during the cooldown is dropped
    RecruitFrame(w, 1.0f / 60);
    EXPECT_EQ(g.reqruitNum, 0);
    EXPECT_EQ(g.reqruitedTroops, batch);

    // Region 4 belongs to the player and held nothing, so its army is now exactly the batch.
    // Placing it lets the cooldown run again: 30 - 0.5 is 29.5, shown as "0:29".
    w.Tap(4);
    EXPECT_EQ(g.RegArmy[4], batch);
    RecruitFrame(w, 0.5f);
    EXPECT_EQ(Label(w), "0:29");
}

TEST(Recruitment, ASmallWorldGivesAnEmptyBatchThatStillWaits) {
    PlayWorld w;
    GameScript& g = w.g();
    std::fill(g.RegArmy.begin(), g.RegArmy.end(), 0);
    // So few troops in the whole world that the batch comes to zero. It still sets the waiting
    // flag and a full cooldown, just as a real batch does.
    g.RegArmy[0] = 499;
    g.reqruitNum = 1;
    RecruitFrame(w, 1.0f / 60);
    EXPECT_EQ(g.reqruitedTroops, 0);
    EXPECT_TRUE(g.reqruitedTroopsToBeDeployed);
    EXPECT_EQ(g.timeBeforeReqruit, g.adsInterval);
}

TEST(Recruitment, TheRecruitButtonAsksForAnAdOnlyWhenNothingElseIsUnderWay) {
    struct Case {
        const char* what;
        std::function<void(GameScript&)> set;
        int shows;
    };
    // The first case changes nothing and shows that the button works. Each of the others sets one
    // flag in a new world, so a refusal can only come from that flag.
    const Case cases[] = {
        {"ready", [](GameScript&) {}, 1},
        {"dispatch panel open", [](GameScript& g) { g.troopsMenuOpen = true; }, 0},
        {"game menu open", [](GameScript& g) { g.escapeMenuOpen = true; }, 0},
        {"recruits waiting", [](GameScript& g) { g.reqruitedTroopsToBeDeployed = true; }, 0},
        {"cooling down", [](GameScript& g) { g.canBeReqruited = false; }, 0},
    };
    for (const Case& c : cases) {
        PlayWorld w;
        c.set(w.g());
        w.Click(w.g().ReqruitButton);
        EXPECT_EQ(w.ads.shows, c.shows) << c.what;
    }
}

// The whole round through the host's frame: button, video watched, a frame, a tap.
TEST(Recruitment, AWatchedVideoEndsAsTroopsOnTheTappedRegion) {
    PlayWorld w;
    GameScript& g = w.g();
    // The armies are left as the new game dealt them, so the result is measured against the
    // strength before.
    const int32_t before = g.RegArmy[2];
    w.Click(g.ReqruitButton);
    ASSERT_TRUE(w.ads.Report(ShowCompletionState::Completed));
    // The report alone places nothing; the reward becomes a batch in the next frame, so this frame
    // has to come before the tap.
    w.game->Frame(1.0f / 60);
    ASSERT_TRUE(g.reqruitedTroopsToBeDeployed);
    const int32_t batch = g.reqruitedTroops;
    EXPECT_GT(batch, 0);
    w.Tap(2);
    EXPECT_EQ(g.RegArmy[2], before + batch);
    w.game->Frame(1.0f);
    EXPECT_EQ(Label(w), "0:29");
}

}  // namespace
}  // namespace conquest
