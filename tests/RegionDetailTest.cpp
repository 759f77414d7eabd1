// Region detail levels: low detail everywhere, high detail only in view and zoomed in, the
// visibility scan and its rules, and the releases that make the memory rule real.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "view/ZoomInZoomOutScript.h"

namespace conquest {
namespace {

struct DetailWorld {
    DetailWorld() : base(w.game->sprites.LoadedCount()) {
        g().ZoomAndPanAllowed = true;
        g().needToMoveCamera = false;
    }
    GameScript& g() { return w.g(); }
    Camera& cam() { return w.game->mainCamera; }
    SpriteStore& sprites() { return w.game->sprites; }
    SpriteId Low(int r) { return sprites().Find("Low/" + std::to_string(r)); }
    SpriteId High(int r) { return sprites().Find("High/" + std::to_string(r)); }
    void Place(float x, float y, float size) {
        cam().position = {x, y, -10};
        cam().orthographicSize = size;
    }
    // A scan as the moving camera would run it.
    void Scan() {
        g().cameraMoving = true;
        g().cameraSize = cam().orthographicSize;
        w.game->input.BeginFrame(0.25f);
        g().AutoGenerateVisibleRegions();
    }
    // Regions whose image shows its high-detail sprite.
    std::vector<int32_t> ShowingHigh() {
        std::vector<int32_t> out;
        for (int32_t r = 0; r < g().RegN; ++r)
            if (g().RegionImage[size_t(r)]->image->sprite == High(r)) out.push_back(r);
        return out;
    }
    void Unload(float dt) {
        w.game->input.BeginFrame(dt);
        g().AutoUnload();
    }
    TestWorld w;
    const size_t base;  // loaded after start-up: the low-detail set and the content's own
};

// Regions of the grid that overlap the view with positive area, from the map itself.
std::vector<int32_t> Overlapping(const MapData& m, const Camera& cam) {
    const float hw = cam.orthographicSize * cam.Aspect(), hh = cam.orthographicSize;
    std::vector<int32_t> out;
    for (size_t r = 0; r < m.regions.size(); ++r) {
        const MapRegion& g = m.regions[r];
        bool x = g.centerX - g.width / 2 < cam.position.x + hw && g.centerX + g.width / 2 > cam.position.x - hw;
        bool y = g.centerY - g.height / 2 < cam.position.y + hh && g.centerY + g.height / 2 > cam.position.y - hh;
        if (x && y) out.push_back(int32_t(r));
    }
    return out;
}

TEST(RegionDetail, StartUpShowsLowDetailEverywhere) {
    DetailWorld t;
    GameScript& g = t.g();
    for (int32_t r = 0; r < g.RegN; ++r) {
        ASSERT_NE(t.Low(r), kNoSprite);
        EXPECT_EQ(g.RegTexture[size_t(r)], t.Low(r));
        EXPECT_EQ(g.RegionImage[size_t(r)]->image->sprite, t.Low(r));
        EXPECT_FALSE(g.increased[size_t(r)]);
        EXPECT_TRUE(t.sprites().IsLoaded(t.Low(r)));
        EXPECT_FALSE(t.sprites().IsLoaded(t.High(r)));
    }
    EXPECT_TRUE(g.visibleRegions.empty());
}

TEST(RegionDetail, ZoomingInLoadsHighDetailInViewAndReleasesTheLowOnesASecondLater) {
    DetailWorld t;
    GameScript& g = t.g();
    t.Place(3000, 7000, 1000);
    t.Scan();
    const std::vector<int32_t> inView = Overlapping(t.w.map, t.cam());
    ASSERT_EQ(g.visibleRegions, inView);
    ASSERT_FALSE(inView.empty());
    for (int32_t r = 0; r < g.RegN; ++r) EXPECT_EQ(g.RegVisible[size_t(r)], std::count(inView.begin(), inView.end(), r) == 1);

    g.ChangeTextureSize();
    EXPECT_EQ(t.ShowingHigh(), inView);
    for (int32_t r : inView) EXPECT_TRUE(g.increased[size_t(r)]);
    EXPECT_TRUE(g.shouldUnload);
    EXPECT_FALSE(g.isOverThreshold);
    EXPECT_EQ(g.previousVisibleRegions, inView);
    const size_t zoomedIn = t.base + inView.size();
    EXPECT_EQ(t.sprites().LoadedCount(), zoomedIn);  // the low ones wait for the release

    std::vector<SpriteEvent> events;
    t.sprites().TakeEvents(events);
    t.Unload(0.5f);
    t.Unload(0.5f);  // exactly one second: not yet
    EXPECT_EQ(t.sprites().LoadedCount(), zoomedIn);
    t.Unload(0.125f);
    EXPECT_FALSE(g.shouldUnload);
    EXPECT_EQ(t.sprites().LoadedCount(), t.base);
    t.sprites().TakeEvents(events);
    ASSERT_EQ(events.size(), inView.size());  // what the hosts drop
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_FALSE(events[i].loaded);
        EXPECT_EQ(events[i].sprite, t.Low(inView[i]));
    }

    // A second change leaves loaded detail alone: nothing is pending.
    g.ChangeTextureSize();
    EXPECT_FALSE(g.shouldUnload);
}

TEST(RegionDetail, RequestsWhileAReleaseIsPendingJoinIt) {
    DetailWorld t;
    GameScript& g = t.g();
    t.Place(3000, 7000, 1000);
    t.Scan();
    g.ChangeTextureSize();
    const int calls = t.sprites().UnloadCalls();
    t.Unload(0.625f);
    // The view moves on: the next scan and change request another release.
    t.Place(8000, 3000, 1000);
    t.Scan();
    g.ChangeTextureSize();
    t.Unload(0.5f);  // 1.125 s after the first request
    EXPECT_EQ(t.sprites().UnloadCalls(), calls + 1);
    EXPECT_FALSE(g.shouldUnload);
    EXPECT_EQ(t.ShowingHigh(), Overlapping(t.w.map, t.cam()));
    // Regions that left the view went back to low detail, and their high sprites are gone.
    EXPECT_EQ(t.sprites().LoadedCount(), t.base);
}

TEST(RegionDetail, ExactlyAtTheThresholdNothingChanges) {
    DetailWorld t;
    GameScript& g = t.g();
    t.Place(3000, 7000, 1000);
    t.Scan();
    g.ChangeTextureSize();
    g.shouldUnload = false;
    const std::vector<SpriteId> before = g.RegTexture;
    const int calls = t.sprites().UnloadCalls();
    t.cam().orthographicSize = 3500;
    g.ChangeTextureSize();
    EXPECT_FLOAT_EQ(g.cameraSize, 3500);
    EXPECT_EQ(g.RegTexture, before);
    EXPECT_FALSE(g.isOverThreshold);
    EXPECT_FALSE(g.shouldUnload);
    EXPECT_EQ(t.sprites().UnloadCalls(), calls);
    // And from the zoomed-out side.
    t.cam().orthographicSize = 4000;
    g.ChangeTextureSize();
    t.cam().orthographicSize = 3500;
    g.ChangeTextureSize();
    EXPECT_TRUE(g.isOverThreshold);
}

TEST(RegionDetail, ZoomingOutPastTheThresholdDropsHighDetailAtOnce) {
    DetailWorld t;
    GameScript& g = t.g();
    t.Place(3000, 7000, 1000);
    t.Scan();
    g.ChangeTextureSize();
    t.Place(6000, 5000, 1000);  // a later scan elsewhere: the high-detail regions are only the previous ones
    t.Scan();
    ASSERT_FALSE(t.ShowingHigh().empty());

    const int calls = t.sprites().UnloadCalls();
    t.cam().orthographicSize = 3600;  // from 1000 in one frame
    g.ChangeTextureSize();
    EXPECT_TRUE(g.isOverThreshold);
    EXPECT_TRUE(t.ShowingHigh().empty());
    EXPECT_TRUE(std::none_of(g.increased.begin(), g.increased.end(), [](bool b) { return b; }));
    EXPECT_EQ(t.sprites().UnloadCalls(), calls + 1);
    EXPECT_EQ(t.sprites().LoadedCount(), t.base);
    for (int32_t r = 0; r < g.RegN; ++r) ASSERT_FALSE(t.sprites().IsLoaded(t.High(r)));

    // Further out: nothing more until the camera has been below the threshold again.
    t.cam().orthographicSize = 5000;
    g.ChangeTextureSize();
    EXPECT_EQ(t.sprites().UnloadCalls(), calls + 1);
}

TEST(RegionDetail, ZoomingBackInBeforeAScanUsesTheLastScanUntilTheNextOne) {
    DetailWorld t;
    GameScript& g = t.g();
    t.Place(3000, 7000, 1000);
    t.Scan();
    const std::vector<int32_t> first = g.visibleRegions;
    g.ChangeTextureSize();
    t.cam().orthographicSize = 4000;
    g.ChangeTextureSize();
    // The view moves while zoomed out (no scan runs there), then zooms in.
    t.Place(9000, 3000, 3000);
    g.cameraSize = 4000;
    g.cameraMoving = true;
    t.w.game->input.BeginFrame(0.25f);
    g.AutoGenerateVisibleRegions();
    EXPECT_EQ(g.visibleRegions, first);
    g.ChangeTextureSize();
    EXPECT_EQ(t.ShowingHigh(), first);
    // The next scan and change correct it.
    t.Scan();
    g.ChangeTextureSize();
    EXPECT_EQ(t.ShowingHigh(), Overlapping(t.w.map, t.cam()));
    for (int32_t r : first)
        if (!g.RegVisible[size_t(r)]) {
            EXPECT_EQ(g.RegionImage[size_t(r)]->image->sprite, t.Low(r));
        }
}

TEST(RegionDetail, ScansRunEveryFifthOfASecondOfZoomedInMotion) {
    DetailWorld t;
    GameScript& g = t.g();
    Input& in = t.w.game->input;
    t.Place(3000, 7000, 1000);
    g.cameraSize = 1000;
    auto frame = [&](float dt, bool moving) {
        g.cameraMoving = moving;
        in.BeginFrame(dt);
        g.AutoGenerateVisibleRegions();
        return !g.visibleRegions.empty();
    };
    EXPECT_FALSE(frame(1, false));  // standing still
    g.cameraSize = 3500;
    EXPECT_FALSE(frame(1, true));  // not zoomed in
    g.cameraSize = 1000;
    EXPECT_FALSE(frame(0.125f, true));
    EXPECT_FALSE(frame(1, false));  // the counter keeps its time while still
    EXPECT_TRUE(frame(0.09375f, true));
    EXPECT_FLOAT_EQ(g.countR, 0);
}

TEST(RegionDetail, VisibilityNeedsOverlapWithPositiveArea) {
    DetailWorld t;
    GameScript& g = t.g();
    t.w.game->input.SetScreenSize(2000, 1000);  // aspect 2: the view spans x (-200, 200), y (-100, 100)
    t.Place(0, 0, 100);
    DisplayObject& region = *g.RegionImage[0];
    const Vec3 mapOrigin = g.Map->WorldPosition();
    struct Case {
        const char* name;
        float x, y, w, h;
        bool visible;
    } cases[] = {
        {"a corner in the view", 200, 120, 100, 100, true},
        {"wholly inside the view", 0, 0, 20, 20, true},
        {"contains the whole view", 0, 0, 1000, 1000, true},
        {"wider than the view, across it", 0, 0, 1000, 50, true},
        {"taller than the view, across it", 0, 0, 50, 1000, true},
        {"shares the right edge", 250, 0, 100, 100, false},
        {"shares the top-right corner", 250, 150, 100, 100, false},
        {"coincides with the view", 0, 0, 400, 200, false},
        {"far away", 1000, 1000, 100, 100, false},
    };
    for (const Case& k : cases) {
        region.SetLocalPosition({k.x - mapOrigin.x, k.y - mapOrigin.y, 0});
        region.SetSize({k.w, k.h});
        EXPECT_EQ(g.Visible(0), k.visible) << k.name;
    }
}

TEST(RegionDetail, TheMemoryRuleHoldsThroughWholeFrames) {
    // Zoom in with the wheel over whole frames of the game, then back out.
    DetailWorld t;
    GameScript& g = t.g();
    Game& game = *t.w.game;
    g.escapeMenuOpen = false;  // in play
    auto frame = [&] { game.Frame(1 / 30.0f); };
    game.input.MouseMove(960, 540);
    for (int i = 0; i < 8; ++i) {
        game.input.Wheel(1);
        frame();
    }
    ASSERT_LT(game.mainCamera.orthographicSize, 3500);
    for (int i = 0; i < 60; ++i) frame();  // two seconds standing still
    EXPECT_FALSE(g.cameraMoving);
    const std::vector<int32_t> inView = Overlapping(t.w.map, game.mainCamera);
    EXPECT_EQ(t.ShowingHigh(), inView);
    EXPECT_EQ(t.sprites().LoadedCount(), t.base);  // low ones of the view released
    for (int32_t r : inView) EXPECT_FALSE(t.sprites().IsLoaded(t.Low(r)));

    for (int i = 0; i < 8; ++i) {
        game.input.Wheel(-1);
        frame();
    }
    ASSERT_GT(game.mainCamera.orthographicSize, 3500);
    EXPECT_TRUE(t.ShowingHigh().empty());
    for (int32_t r = 0; r < g.RegN; ++r) ASSERT_TRUE(t.sprites().IsLoaded(t.Low(r)));
    EXPECT_EQ(t.sprites().LoadedCount(), t.base);
}

}  // namespace
}  // namespace conquest
