// The map scene every host draws from: right at the click (the turn's labels before the frame that
// prints them), equal to what the display tree shows after every frame, dirty only where something
// changed, and its labels laid out the way every host shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "PlayWorld.h"
#include "scene/MapScene.h"
#include "shell/RegionMarks.h"
#include "shell/ReportScript.h"
#include "shell/Settings.h"
#include "world/Nations.h"

namespace conquest {
namespace {

uint32_t Packed(Color c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24; }

// Every region of the scene against the display tree and the state, after a frame.
void ExpectSceneShowsTheTree(Game& game, const std::string& when) {
    const GameScript& g = *game.game;
    const MapScene& s = game.scene;
    std::vector<uint8_t> marks(size_t(g.RegN));
    ComputeRegionMarks(g, marks.data());
    const DisplayObject* templ = game.tree.Get(g.towerTemplate);
    for (int32_t r = 0; r < g.RegN; ++r) {
        const size_t i = size_t(r);
        ASSERT_EQ(s.colour[i], Packed(ToColor(DisplayTint(g, r)))) << when << ": region " << r;
        ASSERT_EQ(s.marks[i], marks[i]) << when << ": region " << r;
        ASSERT_STREQ(s.LabelText(r), g.ArmyText[i]->text->text.c_str()) << when << ": region " << r;
        // The tower the rules placed in the tree, if any, is where the scene draws one.
        const ObjId towerId = game.tree.Find("Canvas/Map/" + std::to_string(r) + "/" + templ->Name() + "(Clone)");
        const DisplayObject* t = game.tree.Get(towerId);
        if (g.RegStronghold[i]) {
            ASSERT_NE(t, nullptr) << when << ": region " << r;
            EXPECT_EQ(s.tower[4 * i + 0], t->WorldPosition().x) << when << ": region " << r;
            EXPECT_EQ(s.tower[4 * i + 1], t->WorldPosition().y);
            EXPECT_EQ(s.tower[4 * i + 2], t->Size().x);
            EXPECT_EQ(s.tower[4 * i + 3], t->Size().y);
        } else {
            EXPECT_EQ(s.tower[4 * i + 2], 0) << when << ": region " << r << " has no stronghold";
        }
    }
}

TEST(MapScene, TheTurnsLabelsAreRightAtTheClickAndTheFrameAfterChangesNothingMore) {
    PlayWorld w;
    GameScript& g = w.g();
    w.game->Frame(1.0f / 60);
    w.game->scene.ClearDirty();
    ASSERT_TRUE(w.Click(g.NextTurnButton));
    w.game->RefreshScene();  // a host's input call
    const MapScene& s = w.game->scene;
    int32_t unprinted = 0;
    for (int32_t r = 0; r < g.RegN; ++r) {
        const std::string army = std::to_string(g.RegArmy[size_t(r)]);
        ASSERT_EQ(army, s.LabelText(r)) << "region " << r;
        if (army != g.ArmyText[size_t(r)]->text->text) {
            ++unprinted;
            EXPECT_TRUE(s.dirty[size_t(r)] & kDirtyLabel) << "region " << r;
        }
    }
    EXPECT_GT(unprinted, 20) << "the turn grew the armies before any frame printed them";
    w.game->scene.ClearDirty();
    w.game->Frame(1.0f / 60);
    ExpectSceneShowsTheTree(*w.game, "the frame after the click");
    for (int32_t i = 0; i < s.dirtyCount; ++i)
        EXPECT_FALSE(s.dirty[size_t(s.dirtyList[size_t(i)])] & kDirtyLabel) << "the frame printed what the scene showed";
}

TEST(MapScene, FollowsTheTreeOverTurnsSelectionsAndStrongholdsAndIdleFramesAreClean) {
    PlayWorld w;
    GameScript& g = w.g();
    Game& game = *w.game;
    for (int turn = 0; turn < 12; ++turn) {
        // Strongholds built and razed by the player now and then, besides the computer's.
        if (turn % 4 == 1) {
            g.RegArmy[2] = 5000;
            g.BuildStronghold(2);
        }
        if (turn % 4 == 3 && g.RegStronghold[2]) g.DestroyStronghold(2);
        w.Click(g.NextTurnButton);
        game.Frame(1.0f / 60);
        ExpectSceneShowsTheTree(game, "turn " + std::to_string(turn));
        if (HasFatalFailure()) return;
    }
    // A selection: the targets keep their holders' colours and are marked.
    int32_t source = -1;
    for (int32_t r = 0; r < g.RegN && source < 0; ++r)
        if (g.RegionIs(r, g.MyColor)) source = r;
    ASSERT_GE(source, 0);
    game.scene.ClearDirty();
    w.Tap(source);
    ExpectSceneShowsTheTree(game, "a selection");
    EXPECT_GT(game.scene.dirtyCount, 0);
    for (int32_t i = 0; i < game.scene.dirtyCount; ++i)
        EXPECT_TRUE(game.scene.dirty[size_t(game.scene.dirtyList[size_t(i)])] & kDirtyMarks);
    EXPECT_TRUE(game.scene.marks[size_t(source)] & kMarkSource);

    w.Tap(source);  // withdrawn
    game.Frame(1.0f / 60);
    game.scene.ClearDirty();
    game.Frame(1.0f / 60);
    EXPECT_EQ(game.scene.dirtyCount, 0) << "a frame that changes nothing leaves nothing dirty";
    EXPECT_EQ(game.scene.changed, 0u);
}

TEST(MapScene, TheRouteLineAndTheFlashOfRegionsThatChangedHands) {
    PlayWorld w;
    GameScript& g = w.g();
    Game& game = *w.game;
    // A drag from Portugal's region 1 over 0: the line runs through both anchors to the pointer.
    w.Press(1);
    w.Steps(8);
    w.Over(0);
    w.Steps(4);
    game.RefreshScene();
    const PolylineComp& p = *g.myLine->polyline;
    ASSERT_GE(p.points.size(), 2u);
    ASSERT_EQ(game.scene.lineCount, int32_t(p.points.size()));
    EXPECT_TRUE(game.scene.changed & kSceneLine);
    for (size_t k = 0; k < p.points.size(); ++k) {
        EXPECT_EQ(game.scene.line[2 * k], p.points[k].x);
        EXPECT_EQ(game.scene.line[2 * k + 1], p.points[k].y);
    }
    w.Release();
    w.Step();
    game.RefreshScene();
    EXPECT_EQ(game.scene.lineCount, 0) << "the line hides with the drag";

    // Turns until one changes hands: that report's regions flash, once.
    for (int turn = 0; turn < 60 && game.report->Report().changedHands.empty(); ++turn) {
        game.scene.ClearDirty();
        w.Click(g.NextTurnButton);
        game.Frame(1.0f / 60);
    }
    const std::vector<int32_t>& hands = game.report->Report().changedHands;
    ASSERT_FALSE(hands.empty()) << "sixty turns and nothing changed hands";
    ASSERT_TRUE(game.scene.changed & kSceneFlash);
    ASSERT_EQ(game.scene.flashCount, int32_t(hands.size()));
    for (size_t k = 0; k < hands.size(); ++k) EXPECT_EQ(game.scene.flash[k], hands[k]);
    const uint32_t serial = game.scene.flashSerial;
    game.scene.ClearDirty();
    game.Frame(1.0f / 60);
    EXPECT_EQ(game.scene.flashSerial, serial);
    EXPECT_FALSE(game.scene.changed & kSceneFlash);

    // With reduced motion nothing flashes.
    DisplayObject* motion = game.tree.Get(game.tree.Find("InputCanvas/SettingsPanel/ReducedMotion/Toggle"));
    ASSERT_NE(motion, nullptr);
    motion->SetToggle(true);
    game.Frame(1.0f / 60);
    EXPECT_TRUE(game.scene.reducedMotion);
    for (int turn = 0; turn < 60; ++turn) {
        const uint32_t reports = game.report->FlashSerial();
        w.Click(g.NextTurnButton);
        game.Frame(1.0f / 60);
        ASSERT_NE(game.report->FlashSerial(), reports);
        if (!game.report->Report().changedHands.empty()) break;
    }
    ASSERT_FALSE(game.report->Report().changedHands.empty()) << "sixty more turns and nothing changed hands";
    EXPECT_EQ(game.scene.flashSerial, serial);
}

TEST(MapScene, SeaLinksAcrossTheMapsEdgeRunOffBothSides) {
    MapData map = MakeGridTestMap();
    const float left = map.boundsCenterX - map.boundsWidth / 2, right = map.boundsCenterX + map.boundsWidth / 2;
    // Two links: neighbours across a strait, and the first region to the last of its row across
    // the edge.
    map.regions[0].labelX = left + 100, map.regions[0].labelY = 0;
    map.regions[7].labelX = right - 300, map.regions[7].labelY = 400;
    map.regions[1].labelX = left + 500, map.regions[1].labelY = 40;
    for (MapRegion& g : map.regions) g.seaLink.assign(g.neighbours.size(), 0);
    const auto link = [&](int32_t a, int32_t b) {
        map.regions[size_t(a)].neighbours.push_back(b);
        map.regions[size_t(a)].seaLink.push_back(1);
        map.regions[size_t(b)].neighbours.push_back(a);
        map.regions[size_t(b)].seaLink.push_back(1);
    };
    link(0, 7);
    link(0, 1);
    MapScene s;
    s.Bind(map);
    ASSERT_EQ(s.seaLinkCount, 3);
    const float* q = s.seaLinks.data();
    // 0-7 first (region 0's row): 0 runs to the left edge, 7 to the right one, at one height.
    const float y = 0 + 400 * (100.0f / (100 + 300));
    EXPECT_FLOAT_EQ(q[0], left + 100);
    EXPECT_FLOAT_EQ(q[2], left);
    EXPECT_FLOAT_EQ(q[3], y);
    EXPECT_FLOAT_EQ(q[4], right - 300);
    EXPECT_FLOAT_EQ(q[6], right);
    EXPECT_FLOAT_EQ(q[7], y);
    // 0-1 directly.
    EXPECT_FLOAT_EQ(q[8], left + 100);
    EXPECT_FLOAT_EQ(q[10], left + 500);
    EXPECT_FLOAT_EQ(q[11], 40);
    EXPECT_TRUE(s.changed & kSceneSeaLinks);
}

TEST(MapScene, LabelsThatMustShowAlwaysDoAndTheOthersNeverOverlap) {
    PlayWorld w;
    Game& game = *w.game;
    game.Frame(1.0f / 60);
    MapScene& s = game.scene;
    LabelFont font;
    font.advance.fill(60);  // a digit 0.6 of the font's size
    const float cx = game.map.boundsCenterX, cy = game.map.boundsCenterY;
    struct Case {
        float size, w, h, dpr;
    } cases[] = {{game.map.boundsHeight / 2, 1920, 1080, 1}, {1500, 1920, 1080, 1}, {4000, 390 * 3, 844 * 3, 3}};
    for (const Case& c : cases) {
        const LabelLayout& l = s.LayoutLabels({cx, cy, c.size, c.w, c.h, c.dpr}, font);
        ASSERT_GT(l.placedCount, 0);
        std::vector<uint8_t> drawn(size_t(s.regionCount));
        for (int32_t i = 0; i < l.placedCount; ++i) {
            const PlacedLabel& a = l.placed[size_t(i)];
            drawn[size_t(a.region)] = 1;
            // At least 9 CSS pixels tall, from one of the two picture sizes.
            EXPECT_GE((a.y1 - a.y0) / c.dpr, kMinLabelPx) << "region " << a.region;
            EXPECT_TRUE(a.step == kLabelStepSmall || a.step == kLabelStepLarge);
            if (s.labelAlways[size_t(a.region)]) continue;
            for (int32_t j = 0; j < l.placedCount; ++j) {
                const PlacedLabel& b = l.placed[size_t(j)];
                if (i == j) continue;
                ASSERT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
                    << a.region << " drawn over " << b.region << " at size " << c.size;
            }
        }
        // Every label that must show and lies on screen is drawn; only others are crowded out.
        const double k = c.h / (2.0 * c.size);
        for (int32_t r = 0; r < s.regionCount; ++r) {
            if (!s.labelAlways[size_t(r)]) continue;
            const double sx = (s.labelX[size_t(r)] - cx) * k + c.w / 2, sy = c.h / 2 - (s.labelY[size_t(r)] - cy) * k;
            if (sx >= 0 && sy >= 0 && sx <= c.w && sy <= c.h) {
                EXPECT_TRUE(drawn[size_t(r)]) << "region " << r;
            }
        }
        for (int32_t i = 0; i < l.hiddenCount; ++i) EXPECT_FALSE(s.labelAlways[size_t(l.hidden[size_t(i)].region)]);
    }
    // Portugal's and Spain's labels heaped on one spot: Portugal's (the player's) all show, moved
    // off each other where there is room, and Spain's give way.
    PlayWorld heap(1, 1, [](MapData& m) {
        for (int32_t r = 1; r < 25; ++r) {
            m.regions[size_t(r)].labelX = m.regions[0].labelX + float(r % 5) * 30;
            m.regions[size_t(r)].labelY = m.regions[0].labelY + float(r / 5) * 20;
        }
    });
    heap.game->Frame(1.0f / 60);
    MapScene& hs = heap.game->scene;
    const LabelLayout& l = hs.LayoutLabels({heap.map.regions[0].labelX, heap.map.regions[0].labelY, 1500, 1920, 1080, 1}, font);
    int32_t own = 0, moved = 0, spain = 0;
    for (int32_t i = 0; i < l.placedCount; ++i) {
        const PlacedLabel& p = l.placed[size_t(i)];
        if (p.region >= 9 && p.region < 25) ++spain;
        if (p.region >= 9) continue;
        ++own;
        const double k = 1080 / 3000.0;
        if (std::abs(p.cy - (540 - (hs.labelY[size_t(p.region)] - heap.map.regions[0].labelY) * k)) > 0.5) ++moved;
    }
    EXPECT_EQ(own, 9) << "every one of the player's labels is drawn";
    EXPECT_GT(moved, 0) << "some moved up or down to a free place";
    EXPECT_LT(spain, 16);
    EXPECT_GT(l.hiddenCount, 0);
}

TEST(MapScene, ATimelapseFrameRecoloursASceneOfItsOwnAndLeavesTheGameAlone) {
    PlayWorld w;
    Game& game = *w.game;
    game.Frame(1.0f / 60);
    game.scene.ClearDirty();
    MapScene film;
    film.Bind(game.map);
    film.ClearDirty();
    std::vector<int16_t> holder(size_t(film.regionCount), -1);
    holder[0] = 0;   // Portugal
    holder[5] = 63;  // China
    film.ShowHolders(holder.data(), int32_t(holder.size()), 63);
    EXPECT_EQ(film.colour[0], Packed(MakeColor(kNationRows[0].rgba)));
    EXPECT_EQ(film.colour[5], Packed(MakeColor(kNationRows[63].rgba)));
    EXPECT_EQ(film.marks[5], kMarkOwn);
    EXPECT_EQ(film.marks[0], 0);
    EXPECT_EQ(film.LabelLength(0), 0);
    EXPECT_EQ(film.colour[1], film.colour[2]) << "regions of no holder share the grey";
    EXPECT_EQ(film.dirtyCount, film.regionCount) << "every region recoloured from the bound scene";
    film.ClearDirty();
    holder[1] = 63;
    film.ShowHolders(holder.data(), int32_t(holder.size()), 63);
    ASSERT_EQ(film.dirtyCount, 1);
    EXPECT_EQ(film.dirtyList[0], 1);
    EXPECT_EQ(game.scene.dirtyCount, 0) << "the live game's scene is untouched";
}

}  // namespace
}  // namespace conquest
