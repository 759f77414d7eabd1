// The camera controller (zoom, pan, clamping, the selection permission), the camera motion
// detection and the nation focus move.
#include <gtest/gtest.h>

#include <cmath>

#include "TestWorld.h"
#include "view/ZoomInZoomOutScript.h"

namespace conquest {
namespace {

constexpr float kDt = 0.02f;

struct CameraWorld {
    explicit CameraWorld(PlatformKind kind = PlatformKind::Desktop, const std::function<void(MapData&)>& shape = {})
        : w(1, shape) {
        in().SetPlatform(kind);
        g().ZoomAndPanAllowed = true;
    }
    GameScript& g() { return w.g(); }
    Input& in() { return w.game->input; }
    Camera& cam() { return w.game->mainCamera; }
    ZoomInZoomOutScript& c() { return *w.game->cameraController; }
    // One frame of the camera controller alone.
    void Step(float dt = kDt) {
        in().BeginFrame(dt);
        c().Update();
    }
    void Place(float x, float y, float size) {
        cam().position = {x, y, -10};
        cam().orthographicSize = size;
    }
    TestWorld w;
};

TEST(CameraController, MapExtentComesFromTheBoundsRectangle) {
    CameraWorld t(PlatformKind::Desktop, [](MapData& m) {
        m.boundsCenterX = 1000;
        m.boundsCenterY = 2000;
        m.boundsWidth = 800;
        m.boundsHeight = 600;
    });
    ZoomInZoomOutScript& c = t.c();
    EXPECT_FLOAT_EQ(c.heightNumber, 300);
    EXPECT_FLOAT_EQ(c.mapMinX, 600);
    EXPECT_FLOAT_EQ(c.mapMaxX, 1400);
    EXPECT_FLOAT_EQ(c.mapMinY, 1700);
    EXPECT_FLOAT_EQ(c.mapMaxY, 2300);
    EXPECT_EQ(c.mainCamera, &t.cam());
}

TEST(CameraController, PinchZoomsOnEveryPlatformAndWithholdsSelectionUntilAllFingersAreUp) {
    for (PlatformKind kind : {PlatformKind::Touch, PlatformKind::Desktop}) {
        SCOPED_TRACE(kind == PlatformKind::Touch ? "touch" : "desktop");
        CameraWorld t(kind);
        t.Place(6400, 5200, 2000);
        t.in().TouchDown(1, 900, 540);
        t.in().TouchDown(2, 1020, 540);
        t.Step();
        EXPECT_FLOAT_EQ(t.cam().orthographicSize, 2000);  // no movement yet
        // Apart by 10 px each: |d0 - d1| = 20 at 2000 / 400 = 5 per pixel.
        t.in().TouchMove(1, 890, 540);
        t.in().TouchMove(2, 1030, 540);
        t.Step();
        EXPECT_FLOAT_EQ(t.cam().orthographicSize, 1900);
        EXPECT_FALSE(t.c().canSelect);
        EXPECT_FALSE(t.c().canPan);
        // Closing again by the same amount zooms back out.
        t.in().TouchMove(1, 900, 540);
        t.in().TouchMove(2, 1020, 540);
        t.Step();
        EXPECT_FLOAT_EQ(t.cam().orthographicSize, 1900 + 20 * (1900.0f / 400));

        t.in().TouchUp(1);
        t.Step();
        EXPECT_FALSE(t.c().canSelect);  // one finger still down
        t.in().TouchUp(2);
        t.Step();
        t.Step();
        EXPECT_TRUE(t.c().canSelect);
        EXPECT_TRUE(t.c().canPan);
    }
}

TEST(CameraController, WheelNotchesScaleByATenthAndClamp) {
    struct Case {
        float heightNumber, size, notches, expected;
    } cases[] = {
        {5000, 4000, 1, 3600},   // forward: a tenth of the size
        {5000, 1050, 1, 1000},   // clamped to the closest zoom
        {3000, 2900, -1, 3000},  // backward, clamped to the map's height
        {5000, 2000, -2, 2400},
    };
    CameraWorld t;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.size);
        t.c().heightNumber = k.heightNumber;
        t.Place(6400, 5200, k.size);
        t.in().Wheel(k.notches);
        t.Step();
        EXPECT_FLOAT_EQ(t.cam().orthographicSize, k.expected);
    }
}

TEST(CameraController, ADragWithholdsSelectionAndTheMapFollowsThePointer) {
    struct Case {
        const char* name;
        PlatformKind kind;
        bool touch;
    } cases[] = {{"finger on a touch platform", PlatformKind::Touch, true},
                 {"mouse on a desktop", PlatformKind::Desktop, false},
                 {"finger on a desktop (the pointer path)", PlatformKind::Desktop, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CameraWorld t(k.kind);
        t.Place(6400, 5200, 2000);
        float x = 960, y = 540;
        if (k.touch) t.in().TouchDown(7, x, y);
        else t.in().MouseMove(x, y), t.in().MouseButton(true);
        t.Step();
        const Vec3 grabbed = t.cam().ScreenToWorldPoint({x, y, 0});
        for (int frame = 0; frame < 4; ++frame) {
            x += 10;
            y -= 5;
            if (k.touch) t.in().TouchMove(7, x, y);
            else t.in().MouseMove(x, y);
            t.Step();
            // Selection is withheld only after more than 0.05 s of motion.
            EXPECT_EQ(t.c().canSelect, frame < 2) << "frame " << frame;
        }
        Vec3 under = t.cam().ScreenToWorldPoint({x, y, 0});
        EXPECT_NEAR(under.x, grabbed.x, 0.01);
        EXPECT_NEAR(under.y, grabbed.y, 0.01);
        EXPECT_LT(t.cam().position.x, 6400);  // pointer moved right: the camera went left

        if (k.touch) t.in().TouchUp(7);
        else t.in().MouseButton(false);
        t.Step();
        if (k.kind == PlatformKind::Touch) {
            EXPECT_FALSE(t.c().canSelect);  // the lifted touch is still reported this frame
            t.Step();
        }
        EXPECT_TRUE(t.c().canSelect);
    }
}

TEST(CameraController, ATapKeepsSelection) {
    for (PlatformKind kind : {PlatformKind::Touch, PlatformKind::Desktop}) {
        CameraWorld t(kind);
        t.Place(6400, 5200, 2000);
        t.in().TouchDown(3, 500, 500);
        for (int frame = 0; frame < 6; ++frame) {
            t.Step();
            EXPECT_TRUE(t.c().canSelect);
        }
        t.in().TouchUp(3);
        t.Step();
        t.Step();
        EXPECT_TRUE(t.c().canSelect);
        EXPECT_FLOAT_EQ(t.cam().position.x, 6400);
        EXPECT_FLOAT_EQ(t.cam().position.y, 5200);
    }
}

TEST(CameraController, ThroughWholeFramesADragReachesTheGameAndTheOpenMenuBlocksIt) {
    CameraWorld t;
    Game& game = *t.w.game;
    t.Place(6400, 5200, 2000);
    auto drag = [&] {
        game.input.MouseMove(960, 540);
        game.input.MouseButton(true);
        game.Frame(kDt);
        bool withheld = false;
        for (int frame = 0; frame < 5; ++frame) {
            game.input.MouseMove(960 + 20.0f * float(frame + 1), 540);
            game.Frame(kDt);
            withheld = withheld || !t.g().canSelect;
        }
        game.input.MouseButton(false);
        game.Frame(kDt);
        return withheld;
    };
    // The game menu is open after start-up: the drag neither moves the camera nor withholds.
    ASSERT_TRUE(t.g().escapeMenuOpen);
    EXPECT_FALSE(drag());
    EXPECT_FLOAT_EQ(t.cam().position.x, 6400);
    t.g().escapeMenuOpen = false;
    EXPECT_TRUE(drag());
    EXPECT_LT(t.cam().position.x, 6400);
    game.Frame(kDt);
    EXPECT_TRUE(t.g().canSelect);
}

TEST(CameraController, PansOnlyThroughTheDevicesOfItsPlatform) {
    // On a touch platform the mouse does not pan; elsewhere a finger pans through the pointer.
    CameraWorld t(PlatformKind::Touch);
    t.Place(6400, 5200, 2000);
    t.in().MouseMove(960, 540);
    t.in().MouseButton(true);
    t.Step();
    t.in().MouseMove(1200, 700);
    t.Step();
    EXPECT_FLOAT_EQ(t.cam().position.x, 6400);
    EXPECT_FLOAT_EQ(t.cam().position.y, 5200);
}

TEST(CameraController, WhileNotAllowedNothingMovesButThePositionIsClamped) {
    CameraWorld t;
    t.g().ZoomAndPanAllowed = false;
    t.Place(-3000, 20000, 2000);
    t.in().Wheel(3);
    t.in().TouchDown(1, 900, 540);
    t.in().TouchDown(2, 1020, 540);
    t.Step();
    t.in().TouchMove(1, 800, 540);
    t.in().TouchMove(2, 1120, 540);
    t.Step();
    EXPECT_FLOAT_EQ(t.cam().orthographicSize, 2000);
    EXPECT_TRUE(t.c().canSelect);
    const float a = t.cam().Aspect();
    EXPECT_FLOAT_EQ(t.cam().position.x, t.c().mapMinX + 2000 * a);
    EXPECT_FLOAT_EQ(t.cam().position.y, t.c().mapMaxY - 2000);
    EXPECT_FLOAT_EQ(t.cam().position.z, -10);
    EXPECT_FALSE(t.c().ZoomAndPanAllowed);
    // The second camera follows at its fixed size.
    EXPECT_EQ(t.w.game->fakeCamera.position, t.cam().position);
    EXPECT_FLOAT_EQ(t.w.game->fakeCamera.orthographicSize, 3500);
}

TEST(CameraController, AViewWiderThanTheMapEndsOnTheLowerBoundBelowItAndTheUpperOtherwise) {
    CameraWorld t;
    const float s = t.c().heightNumber;  // 5200 on the grid: 18489 wide against 12800
    const float a = t.cam().Aspect();
    const float lower = t.c().mapMinX + s * a, upper = t.c().mapMaxX - s * a;
    ASSERT_GT(lower, upper);
    struct Case {
        float x, expected;
    } cases[] = {{100, lower}, {6400, lower}, {lower, upper}, {20000, upper}};
    for (const Case& k : cases) {
        t.Place(k.x, 5200, s);
        t.Step();
        EXPECT_FLOAT_EQ(t.cam().position.x, k.expected) << "from " << k.x;
        EXPECT_FLOAT_EQ(t.cam().position.y, 5200);  // exactly as high as the map
    }
}

TEST(CameraFocus, AMoveThatStartsAtItsTargetEndsAfterOneFrame) {
    CameraWorld t;
    GameScript& g = t.g();
    g.MyColorIndex = 3;
    g.CountriesConturs[3]->SetSize({2000, 2000});
    g.needToMoveCamera = true;
    g.startCam = {5000, 4000, -10};
    g.endCam = {5001.5f, 3998.5f, 0};
    g.sizeX = 2000;
    t.in().BeginFrame(0.05f);  // t = 0.2
    g.MoveCamera();
    EXPECT_FALSE(g.needToMoveCamera);
    EXPECT_FLOAT_EQ(g.sizeX, 2000 + (3000 - 2000) * 0.2f);
    EXPECT_FLOAT_EQ(t.cam().orthographicSize, g.sizeX);
    EXPECT_FLOAT_EQ(t.cam().position.x, 5000.3f);
    EXPECT_FLOAT_EQ(t.cam().position.z, -10);  // the start's z, not the target's
    // Ended: further frames leave the camera alone.
    t.Place(100, 100, 2500);
    g.MoveCamera();
    EXPECT_FLOAT_EQ(t.cam().position.x, 100);
}

TEST(CameraFocus, AMoveGlidesToTheNationThenTheControllerClampsIt) {
    CameraWorld t;
    GameScript& g = t.g();
    g.MyColorIndex = 0;  // contour width 400 on the grid: the size rises to 1500 at once
    g.needToMoveCamera = true;
    g.startCam = {9000, 8000, -10};
    g.endCam = {200, 300, 0};  // a corner region: outside what the view may show
    g.sizeX = 0;
    int frames = 0;
    while (g.needToMoveCamera && frames < 1000) {
        t.in().BeginFrame(1 / 60.0f);
        g.MoveCamera();
        EXPECT_FLOAT_EQ(t.cam().orthographicSize, 1500);
        ++frames;
    }
    ASSERT_FALSE(g.needToMoveCamera);
    EXPECT_GT(frames, 10);
    // It stops once a step is under 2 units: within 2 / t of the target.
    EXPECT_NEAR(g.startCam.x, 200, 2 / (4 / 60.0f));
    EXPECT_NEAR(g.startCam.y, 300, 2 / (4 / 60.0f));
    t.c().Update();
    EXPECT_FLOAT_EQ(t.cam().position.x, t.c().mapMinX + 1500 * t.cam().Aspect());
    EXPECT_FLOAT_EQ(t.cam().position.y, t.c().mapMinY + 1500);
}

TEST(CameraFocus, MotionDetectionChangesDetailWhileMovingAndOnceAfterStopping) {
    CameraWorld t;
    GameScript& g = t.g();
    t.Place(6400, 5200, 3000);
    t.in().BeginFrame(0.05f);
    g.IfCameraMoves();
    EXPECT_TRUE(g.cameraMoving);
    EXPECT_FLOAT_EQ(g.cameraSize, 3000);  // the detail change ran
    // While still, a detail change runs only after more than 0.1 s.
    g.visibleRegions = {5};
    g.IfCameraMoves();
    g.IfCameraMoves();
    EXPECT_TRUE(g.cameraMoving);
    EXPECT_FALSE(g.increased[5]);
    g.IfCameraMoves();
    EXPECT_FALSE(g.cameraMoving);
    EXPECT_FLOAT_EQ(g.countC, 0);
    EXPECT_TRUE(g.increased[5]);
    // A zoom alone counts as motion.
    t.cam().orthographicSize = 2999;
    g.IfCameraMoves();
    EXPECT_TRUE(g.cameraMoving);
    EXPECT_FLOAT_EQ(g.cameraSize, 2999);
}

}  // namespace
}  // namespace conquest
