// The platform layer the rules stand on: display tree, change record, colours, generator, input.
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/DisplayTree.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Resources.h"

namespace conquest {
namespace {

// Positions are kept relative to the parent and added up along the chain, while paths are built
// from names. A lookup must match the whole path: a missing sibling ("2") and a path that runs on
// past a leaf ("ArmyText/x") both give kNoObject, not the nearest match.
TEST(DisplayTree, PathsChildrenAndWorldPositions) {
    DisplayTree t;
    ObjId canvas = t.Create("Canvas", kNoObject);
    ObjId map = t.Create("Map", canvas);
    ObjId r0 = t.Create("0", map);
    ObjId r1 = t.Create("1", map);
    ObjId label = t.Create("ArmyText", r1);
    t[map].SetLocalPosition({100, 200, 0});
    t[r1].SetLocalPosition({10, 20, 0});
    t[r1].SetSize({40, 60});

    EXPECT_EQ(t.Find("Canvas/Map/1/ArmyText"), label);
    EXPECT_EQ(t.Find("Canvas/Map/2"), kNoObject);
    EXPECT_EQ(t.Find("Canvas/Map/1/ArmyText/x"), kNoObject);
    EXPECT_EQ(t.PathOf(label), "Canvas/Map/1/ArmyText");
    EXPECT_EQ(t[map].ChildCount(), 2);
    EXPECT_EQ(t[map].Child(0), r0);
    // The map's (100, 200) plus the region's own (10, 20) gives (110, 220); the canvas was never
    // moved and adds nothing.
    Vec3 w = t[r1].WorldPosition();
    EXPECT_EQ(w, (Vec3{110, 220, 0}));
    Vec3 c[4];
    // The 40 by 60 size is centred on the world position, so x runs from 110 - 20 to 110 + 20 and
    // y from 220 - 30 to 220 + 30. The corners come clockwise, and callers index them by that
    // order.
    t[r1].WorldCorners(c);
    EXPECT_EQ(c[0], (Vec3{90, 190, 0}));   // bottom-left
    EXPECT_EQ(c[1], (Vec3{90, 250, 0}));   // top-left
    EXPECT_EQ(c[2], (Vec3{130, 250, 0}));  // top-right
    EXPECT_EQ(c[3], (Vec3{130, 190, 0}));  // bottom-right
}

TEST(DisplayTree, ShowHideTouchesTheObjectAndDirectChildrenOnly) {
    DisplayTree t;
    ObjId panel = t.Create("Panel", kNoObject);
    ObjId a = t.Create("A", panel);
    ObjId deep = t.Create("Deep", a);
    // Switched off beforehand so that a show which recursed too far would turn it on and be
    // noticed.
    t[deep].SetActive(false);
    t.HideWithChildren(panel);
    EXPECT_FALSE(t[panel].ActiveSelf());
    EXPECT_FALSE(t[a].ActiveSelf());
    t.ShowWithChildren(panel);
    EXPECT_TRUE(t[a].ActiveSelf());
    EXPECT_FALSE(t[deep].ActiveSelf());  // grandchildren keep their own flag
    t[a].SetActive(false);
    EXPECT_FALSE(t[deep].ActiveInHierarchy());
}

TEST(DisplayTree, InstantiateFirstSiblingAndDestroy) {
    DisplayTree t;
    ObjId templates = t.Create("Templates", kNoObject);
    ObjId tower = t.Create("Tower", templates);
    t[tower].image = std::make_unique<ImageComp>();
    // A value that can be recognised in the clone, to show that components are copied along with
    // the object.
    t[tower].image->sprite = 7;
    ObjId region = t.Create("5", kNoObject);
    t[region].SetLocalPosition({1000, 500, 0});
    t.Create("ArmyText", region);

    // The position passed in is a world position. The parent stands at (1000, 500), so (1010, 520)
    // is stored as the local offset (10, 20).
    ObjId clone = t.Instantiate(tower, region, {1010, 520, 0});
    EXPECT_EQ(t[clone].Name(), "Tower(Clone)");
    EXPECT_EQ(t[clone].LocalPosition(), (Vec3{10, 20, 0}));
    EXPECT_EQ(t[clone].image->sprite, 7);
    // The clone is appended after the existing ArmyText, at index 1, until SetFirstSibling moves
    // it to the front.
    EXPECT_EQ(t[region].Child(1), clone);
    t.SetFirstSibling(clone);
    EXPECT_EQ(t[region].Child(0), clone);
    EXPECT_EQ(t.Find("5/Tower(Clone)"), clone);
    // Destroying must clear both the path lookup and the parent's child list; ArmyText is the one
    // child left.
    t.Destroy(clone);
    EXPECT_EQ(t.Find("5/Tower(Clone)"), kNoObject);
    EXPECT_EQ(t[region].ChildCount(), 1);
}

TEST(DisplayTree, RecordsChangesOnceAndIgnoresUnchangedWrites) {
    DisplayTree t;
    ObjId a = t.Create("A", kNoObject);
    t[a].image = std::make_unique<ImageComp>();
    ObjId b = t.Create("B", kNoObject);
    t[b].text = std::make_unique<TextComp>();
    std::vector<Change> changes;
    // Taking the changes also empties the record, so the checks below see only what is written
    // after this call. Giving an object its component adds no second entry to the one for its
    // creation.
    t.TakeChanges(changes);
    EXPECT_EQ(changes.size(), 2u);  // both created

    t[a].SetTint(t[a].image->tint);  // same value
    t[b].SetText("");
    t[a].SetActive(true);
    // The vector still holds the two creation entries here, so an empty result also shows that
    // TakeChanges replaces what the caller passes in and does not append to it.
    t.TakeChanges(changes);
    EXPECT_TRUE(changes.empty());

    // Three writes on two objects make two entries: the tint and active bits of the first object
    // are merged into one, and the text bit of the second stands alone.
    t[a].SetTint({1, 0, 0, 1});
    t[b].SetText("12");
    t[a].SetActive(false);
    t.TakeChanges(changes);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].id, a);
    EXPECT_EQ(changes[0].bits, uint32_t(ChangeTint | ChangeActive));
    EXPECT_EQ(changes[1].bits, uint32_t(ChangeText));
}

TEST(DisplayTree, ClicksReachActiveButtonsOnly) {
    DisplayTree t;
    ObjId menu = t.Create("Menu", kNoObject);
    ObjId button = t.Create("Resume", menu);
    t[button].button = std::make_unique<ButtonComp>();
    int clicks = 0;
    t[button].button->onClick.push_back([&clicks] { ++clicks; });
    EXPECT_TRUE(t.Click(button));
    // The button's own flag stays set; its hidden parent is enough to refuse the click. The final
    // count of 1 shows that the refused clicks ran no handler.
    t[menu].SetActive(false);
    EXPECT_FALSE(t.Click(button));
    EXPECT_FALSE(t.Click(menu));  // no button
    EXPECT_EQ(clicks, 1);
}

TEST(Colors, TintRoundTripAndHalfToEven) {
    // Every 8-bit value passes through a channel, with different values side by side so that
    // swapped channels would show: v = 200 gives 200, 55 and 100.
    for (int v = 0; v < 256; ++v) {
        Color c{uint8_t(v), uint8_t(255 - v), uint8_t(v / 2), 255};
        EXPECT_EQ(ToColor(ToTint(c)), c);
        EXPECT_TRUE(TintEquals(ToTint(c), c));
    }
    // 0.5 / 255 steps: 2.5 rounds to 2, 3.5 to 4; out-of-range channels clamp.
    EXPECT_EQ(ToColor(Tint{2.5f / 255, 3.5f / 255, -1, 2}).r, 2);
    EXPECT_EQ(ToColor(Tint{2.5f / 255, 3.5f / 255, -1, 2}).g, 4);
    EXPECT_EQ(ToColor(Tint{2.5f / 255, 3.5f / 255, -1, 2}).b, 0);
    EXPECT_EQ(ToColor(Tint{2.5f / 255, 3.5f / 255, -1, 2}).a, 255);
    // One step of 1/255 in a single channel is already a different colour.
    EXPECT_FALSE(TintEquals(ToTint(Color{10, 10, 10, 255}), Color{10, 10, 11, 255}));
}

TEST(Random, RangesAndDeterminism) {
    // Both generators share a seed and are drawn in lockstep. Each draw from one needs its twin
    // from the other, or the two sequences drift apart and later comparisons fail.
    Random a(99), b(99);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 10000; ++i) {
        int32_t v = a.Range(3, 10);
        ASSERT_EQ(v, b.Range(3, 10));
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 10);
        // The integer range leaves out its upper bound, so 3 to 10 yields 3 to 9. Both ends must
        // turn up within the 10000 draws. The float range may touch its upper bound.
        sawMin |= v == 3;
        sawMaxMinusOne |= v == 9;
        float f = a.Range(0.001f, 0.002f);
        ASSERT_EQ(f, b.Range(0.001f, 0.002f));
        ASSERT_GE(f, 0.001f);
        ASSERT_LE(f, 0.002f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty range is allowed and returns its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);
    Random c(100);
    // Neighbouring seeds must differ from the first draw on; the wide range makes a chance match
    // very unlikely.
    EXPECT_NE(Random(99).Range(0, 1 << 30), c.Range(0, 1 << 30));
}

TEST(Input, TouchPhasesDeltasAndThePrimaryPointer) {
    Input in;
    // Host events are gathered between frames, and BeginFrame turns them into the state that the
    // queries read.
    in.TouchDown(7, 100, 100);
    in.BeginFrame(0.016f);
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    // The touch is found by index 0, not by its id 7, and it also acts as mouse button 0.
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    in.TouchMove(7, 110, 95);
    in.BeginFrame(0.016f);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the movement since the last frame: 110 - 100 and 95 - 100.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{10, -5}));
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    in.BeginFrame(0.016f);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.TouchUp(7);
    in.BeginFrame(0.016f);
    // A lifted touch stays listed for one frame as Ended, so that game code can react to it,
    // although the button already reads as up. The next BeginFrame drops it.
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(in.GetMouseButton(0));
    in.BeginFrame(0.016f);
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(Input, AClickInsideOneFrameIsHeldForThatFrame) {
    Input in;
    // Press and release both arrive before the frame starts. The release is held back to the next
    // frame; applied at once, it would hide the click from code that polls once a frame.
    in.MouseButton(true);
    in.MouseButton(false);
    in.KeyDown(Key::Escape);
    in.Wheel(1);
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_EQ(in.MouseScrollDelta(), 1);
    in.BeginFrame(0.016f);
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
    EXPECT_EQ(in.MouseScrollDelta(), 0);
}

TEST(Camera, ScreenAndWorldConversions) {
    Input in;
    in.SetScreenSize(1000, 500);
    Camera cam(in);
    cam.position = {5000, 3000, -10};
    cam.orthographicSize = 1000;
    EXPECT_EQ(cam.Aspect(), 2.0f);
    // The orthographic size is half the visible height and the aspect 2 doubles it for the width,
    // so the view spans x 3000 to 7000 and y 2000 to 4000. Screen (0, 0) is its lower left corner.
    Vec3 w = cam.ScreenToWorldPoint({0, 0, 0});
    EXPECT_EQ(w.x, 3000);
    EXPECT_EQ(w.y, 2000);
    Vec3 s = cam.WorldToScreenPoint({7000, 4000, 0});
    EXPECT_EQ(s.x, 1000);
    EXPECT_EQ(s.y, 500);
    EXPECT_EQ(cam.ScreenToViewportPoint({250, 125, 0}).x, 0.25f);
}

TEST(SpriteStore, ReleasesOnlyWhatNothingShows) {
    DisplayTree t;
    SpriteStore store(t);
    SpriteId low = store.Register("Low/0", 0, 0);
    SpriteId high = store.Register("High/0", 0, 1);
    SpriteId pinned = store.Register("Tower", -1, -1, true);
    ObjId img = t.Create("0", kNoObject);
    t[img].image = std::make_unique<ImageComp>();
    EXPECT_EQ(store.Load("Nope/1"), kNoSprite);
    t[img].SetSprite(store.Load("High/0"));
    // Loaded but given to no image, so this is the one sprite that the unload may release.
    store.Load("Low/0");
    // The pinned sprite counts as loaded without any Load call, and the unknown name above added
    // nothing.
    EXPECT_EQ(store.LoadedCount(), 3u);
    store.UnloadUnusedAssets();
    EXPECT_FALSE(store.IsLoaded(low));
    EXPECT_TRUE(store.IsLoaded(high));
    EXPECT_TRUE(store.IsLoaded(pinned));
    std::vector<SpriteEvent> events;
    store.TakeEvents(events);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_FALSE(events[2].loaded);
    EXPECT_EQ(events[2].sprite, low);
}

}  // namespace
}  // namespace conquest
