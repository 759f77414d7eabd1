// Rewarded advertising: initialisation, the request, which outcomes count as a reward, and the
// demonstration provider the hosts show.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestWorld.h"
#include "shell/DemoAds.h"

namespace conquest {
namespace {

// Follows a rewarded ad from start-up to the recruitment it pays for. The first tests build a game
// around a fake ad service and read the result from the log, the recorded calls and the reward
// counter reqruitNum; others call the game script's listener methods directly. A completed show of
// the rewarded unit raises the counter, and the next frame's recruitment step empties it. The last
// tests run DemoAdService alone with a recording listener, then inside a game. Log lines are
// compared whole, so rewording a message breaks these tests.
bool Logged(const MemoryLog& log, const std::string& line) {
    return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
}

// Records what the game asks and lets the test decide whether initialisation works.
class FakeAdService : public AdService {
public:
    // Answers the listener before returning, so tests need no frame or wait between start-up and
    // their checks. The listener must not be null.
    void Initialize(const std::string& id, bool test, AdsInitializationListener* listener) override {
        gameId = id;
        testMode = test;
        if (fail) listener->OnInitializationFailed(AdsInitializationError::InternalError, "no network");
        else listener->OnInitializationComplete();
    }
    // Follows the fail switch alone, so it is already true before Initialize has run.
    bool IsInitialized() const override { return !fail; }
    void Load(const std::string& unit) override { loads.push_back(unit); }
    // Drops the listener, so no outcome ever comes back from this fake: tests using it can check
    // the request but not a reward.
    void Show(const std::string& unit, AdsShowListener*) override { shows.push_back(unit); }
    bool fail = false;
    std::string gameId;
    // Starts as true so that the check for false proves the game passed the value itself.
    bool testMode = true;
    std::vector<std::string> loads, shows;
};

// The game is declared last, so it is destroyed before the services handed to it.
struct FakeAdWorld {
    explicit FakeAdWorld(bool fail) : map(MakeGridTestMap()) {
        // Must be set before the game starts, because Initialize reads it to choose its answer.
        ads.fail = fail;
        GameOptions options;
        options.adGameId = "studio-demo-id";
        game = std::make_unique<Game>(map, HostServices{prefs, audio, ads, clock, log}, options);
        game->Start();
    }
    MapData map;
    MemoryPreferenceStore prefs;
    MemoryLog log;
    ManualClock clock;
    RecordingAudioPlayer audio;
    FakeAdService ads;
    std::unique_ptr<Game> game;
};

TEST(Advertising, InitialisesWithTheSettingAndLoadsAtStartUp) {
    FakeAdWorld w(false);
    EXPECT_EQ(w.ads.gameId, "studio-demo-id");
    EXPECT_FALSE(w.ads.testMode);
    // Comparing the whole list also proves that start-up loads the unit once, not twice.
    EXPECT_EQ(w.ads.loads, std::vector<std::string>{"Rewarded_Android"});
    EXPECT_TRUE(Logged(w.log, "Ad service initialization complete."));

    w.game->game->ShowRewardedAd();
    EXPECT_TRUE(Logged(w.log, "Showing rewarded ad"));
    EXPECT_EQ(w.ads.shows, std::vector<std::string>{"Rewarded_Android"});
}

TEST(Advertising, FailedInitialisationIsLoggedAndNothingIsShown) {
    FakeAdWorld w(true);
    EXPECT_TRUE(Logged(w.log, "Ad service initialization failed: INTERNAL_ERROR - no network"));
    w.game->game->ShowRewardedAd();
    // This line is logged although no show follows, so it proves only that an ad was asked for.
    EXPECT_TRUE(Logged(w.log, "Showing rewarded ad"));
    EXPECT_TRUE(w.ads.shows.empty());
    EXPECT_EQ(w.game->game->reqruitNum, 0);
    EXPECT_TRUE(w.game->game->canBeReqruited);
}

// A reward needs both the exact unit name, case included, and the Completed state; each of the
// other rows breaks one of the two.
TEST(Advertising, OnlyAWatchedRewardedUnitCountsAndReloads) {
    struct Case {
        const char* unit;
        ShowCompletionState state;
        bool rewarded;
    };
    const Case cases[] = {
        {"Rewarded_Android", ShowCompletionState::Completed, true},
        {"Rewarded_Android", ShowCompletionState::Skipped, false},
        {"Rewarded_Android", ShowCompletionState::Unknown, false},
        {"Interstitial_Android", ShowCompletionState::Completed, false},
        {"rewarded_android", ShowCompletionState::Completed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.unit << " " << int(c.state));
        // A new world for each row keeps the counter at zero beforehand, so one row's reward
        // cannot leak into the next.
        TestWorld w;
        GameScript& g = w.g();
        // Start-up has already loaded the unit, so reloads are counted from here.
        const int loads = w.ads.loads;
        g.OnShowComplete(c.unit, c.state);
        EXPECT_EQ(g.reqruitNum, c.rewarded ? 1 : 0);
        EXPECT_EQ(w.ads.loads, loads + (c.rewarded ? 1 : 0));
        // In the rows without a reward this is still the load made at start-up.
        EXPECT_EQ(w.ads.lastLoaded, "Rewarded_Android");
        EXPECT_EQ(Logged(w.log, "You Finished the ad. You have received a reward!"), c.rewarded);
    }
}

// Only OnShowComplete may touch the counter or reload; a failure does not trigger another load
// either.
TEST(Advertising, FailuresStartsAndClicksChangeNothing) {
    TestWorld w;
    GameScript& g = w.g();
    const int loads = w.ads.loads;
    g.OnShowFailure("Rewarded_Android", AdsShowError::NotReady, "not loaded");
    g.OnShowStart("Rewarded_Android");
    g.OnShowClick("Rewarded_Android");
    EXPECT_EQ(g.reqruitNum, 0);
    EXPECT_EQ(w.ads.loads, loads);
    EXPECT_TRUE(g.canBeReqruited);
    EXPECT_TRUE(Logged(w.log, "Error showing ad unit Rewarded_Android: NOT_READY - not loaded"));
    EXPECT_TRUE(Logged(w.log, "Ad unit Rewarded_Android started"));
    EXPECT_TRUE(Logged(w.log, "Ad unit Rewarded_Android clicked"));
}

TEST(Advertising, TwoCompletionsBeforeAFrameGiveOneBatch) {
    TestWorld w;
    GameScript& g = w.g();
    g.ShowRewardedAd();
    ASSERT_TRUE(w.ads.Report(ShowCompletionState::Completed));
    ASSERT_TRUE(w.ads.Report(ShowCompletionState::Completed));
    // Completions add up until a frame runs, even though only one show was asked for.
    EXPECT_EQ(g.reqruitNum, 2);
    w.game->Frame(1.0f / 60);
    ASSERT_EQ(g.reqruitNum, 0) << "the frame's recruitment step takes the rewards";
    EXPECT_TRUE(g.reqruitedTroopsToBeDeployed);
    // The cooldown is set to its full length in the same frame and has not begun to run down.
    EXPECT_EQ(g.timeBeforeReqruit, g.adsInterval);
    const int32_t batch = g.reqruitedTroops;
    // A reward left over from the first frame would change the batch here.
    w.game->Frame(1.0f / 60);
    EXPECT_EQ(g.reqruitedTroops, batch);
}

TEST(Advertising, ARewardDuringTheCooldownIsDropped) {
    TestWorld w;
    GameScript& g = w.g();
    g.canBeReqruited = false;
    // Far longer than the half-second frame below, so the cooldown is still running when the
    // reward is looked at.
    g.timeBeforeReqruit = 20;
    g.OnShowComplete("Rewarded_Android", ShowCompletionState::Completed);
    ASSERT_EQ(g.reqruitNum, 1);
    w.game->Frame(0.5f);
    // The counter is emptied even though no troops come of it; otherwise the reward would wait and
    // pay out when the cooldown ends.
    ASSERT_EQ(g.reqruitNum, 0) << "the frame's recruitment step takes the reward";
    EXPECT_FALSE(g.reqruitedTroopsToBeDeployed);
    EXPECT_FALSE(g.canBeReqruited);
    EXPECT_LT(g.timeBeforeReqruit, 20.0f);
}

// --- the demonstration provider

struct ShowEvents : AdsShowListener {
    void OnShowFailure(const std::string& unit, AdsShowError error, const std::string&) override {
        failures.push_back({unit, error});
    }
    void OnShowStart(const std::string& unit) override { starts.push_back(unit); }
    void OnShowClick(const std::string& unit) override { clicks.push_back(unit); }
    void OnShowComplete(const std::string& unit, ShowCompletionState state) override {
        completions.push_back({unit, state});
    }
    // Keeping the unit beside the outcome lets a test compare order, unit and error in one check.
    std::vector<std::pair<std::string, AdsShowError>> failures;
    std::vector<std::string> starts, clicks;
    std::vector<std::pair<std::string, ShowCompletionState>> completions;
};

TEST(DemoAds, WatchedToTheEndReportsCompletedWithACountdown) {
    DemoAdService ads(5);
    ads.Initialize("id", false, nullptr);
    ads.Load("Rewarded_Android");
    ShowEvents events;
    ads.Show("Rewarded_Android", &events);
    ASSERT_TRUE(ads.Showing());
    EXPECT_EQ(ads.Unit(), "Rewarded_Android");
    EXPECT_EQ(events.starts, std::vector<std::string>{"Rewarded_Android"});
    std::vector<int> countdown;
    // Each value is read before its tick, so the loop sees 5, 4, 3 and 2; the read after it, with
    // four of the five seconds gone, gives 1.
    for (int i = 0; i < 4; ++i) {
        countdown.push_back(ads.WholeSecondsLeft());
        ads.Tick(1.0f);
    }
    countdown.push_back(ads.WholeSecondsLeft());
    EXPECT_EQ(countdown, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_TRUE(ads.Showing());
    EXPECT_TRUE(events.completions.empty());
    ads.Click();
    EXPECT_EQ(events.clicks.size(), 1u);
    // The fifth second ends the ad, and completion is reported from within this tick.
    ads.Tick(1.0f);
    EXPECT_FALSE(ads.Showing());
    ASSERT_EQ(events.completions.size(), 1u);
    EXPECT_EQ(events.completions[0].first, "Rewarded_Android");
    EXPECT_EQ(events.completions[0].second, ShowCompletionState::Completed);
    ads.Tick(10.0f);  // nothing more once it has ended
    EXPECT_EQ(events.completions.size(), 1u);
    EXPECT_FALSE(ads.Loaded("Rewarded_Android"));  // used up
}

TEST(DemoAds, SkippedReportsSkippedAndStaysLoaded) {
    DemoAdService ads(5);
    ads.Initialize("id", false, nullptr);
    ads.Load("Rewarded_Android");
    ShowEvents events;
    ads.Show("Rewarded_Android", &events);
    // Stops 0.1 s short of the end: even a nearly finished ad counts as skipped.
    ads.Tick(4.9f);
    ads.Skip();
    EXPECT_FALSE(ads.Showing());
    ASSERT_EQ(events.completions.size(), 1u);
    EXPECT_EQ(events.completions[0].second, ShowCompletionState::Skipped);
    EXPECT_TRUE(ads.Loaded("Rewarded_Android"));
    ads.Skip();  // no ad, no report
    EXPECT_EQ(events.completions.size(), 1u);
}

TEST(DemoAds, ShowFailsWhenNotInitialisedNotLoadedOrAlreadyShowing) {
    DemoAdService ads(3);
    ShowEvents events;
    // Nothing is initialised or loaded yet, and the error is NotInitialized, so that check comes
    // before the one for a loaded unit.
    ads.Show("Rewarded_Android", &events);
    ads.Initialize("id", false, nullptr);
    ads.Show("Rewarded_Android", &events);
    ads.Load("Rewarded_Android");
    // Loading one unit does not make another ready.
    ads.Show("Other", &events);
    ads.Show("Rewarded_Android", &events);
    // The show just before this one succeeded and is still running, hence AlreadyShowing.
    ads.Show("Rewarded_Android", &events);
    using F = std::pair<std::string, AdsShowError>;
    EXPECT_EQ(events.failures, (std::vector<F>{{"Rewarded_Android", AdsShowError::NotInitialized},
                                               {"Rewarded_Android", AdsShowError::NotReady},
                                               {"Other", AdsShowError::NotReady},
                                               {"Rewarded_Android", AdsShowError::AlreadyShowing}}));
    // Of the five attempts only the fourth starts, and the failed fifth does not start it again.
    EXPECT_EQ(events.starts.size(), 1u);
}

// The game with the demonstration provider: a watched ad rewards and is loaded again; a skipped
// one gives nothing and can be asked for again.
TEST(DemoAds, DrivesTheGamesRewardFlow) {
    MapData map = MakeGridTestMap();
    MemoryPreferenceStore prefs;
    MemoryLog log;
    ManualClock clock;
    RecordingAudioPlayer audio;
    DemoAdService ads(4);
    Game game(map, HostServices{prefs, audio, ads, clock, log}, GameOptions{});
    game.Start();
    GameScript& g = *game.game;
    ASSERT_TRUE(ads.IsInitialized());
    ASSERT_TRUE(ads.Loaded("Rewarded_Android"));

    g.ShowRewardedAd();
    ASSERT_TRUE(ads.Showing());
    ads.Tick(1);
    ads.Skip();
    EXPECT_EQ(g.reqruitNum, 0);

    // Works without a new load, because a skip leaves the unit loaded.
    g.ShowRewardedAd();
    ASSERT_TRUE(ads.Showing());
    for (int i = 0; i < 4; ++i) ads.Tick(1);
    EXPECT_FALSE(ads.Showing());
    EXPECT_EQ(g.reqruitNum, 1);
    // Finishing uses the unit up, so it can only be loaded through the request the game makes
    // inside OnShowComplete. The provider therefore has to drop the old load before it reports
    // completion, or it would wipe out the new one.
    EXPECT_TRUE(ads.Loaded("Rewarded_Android"));
}

}  // namespace
}  // namespace conquest
