// The two stand-alone camera scripts, on a bare camera and input of their own.
#include <gtest/gtest.h>

#include "view/CameraHandler.h"
#include "view/PinchZoom.h"

namespace conquest {
namespace {

// Drives PinchZoom and CameraHandler by hand on a camera and input with no game around them. A
// test queues touches or mouse events, calls Frame so that the input takes them in, then calls the
// script's Update, which changes the camera; ZoomCamera and PanCamera are also called directly.
// Both scripts keep state between updates: the first update of a gesture supplies the reference
// that later ones measure from. Expected values follow from the screen size and camera set up
// here. The input is declared before the camera, which is built from it.
struct Rig {
    Rig() {
        input.SetScreenSize(1920, 1080);
        camera.position = {1000, 2000, -10};
        camera.orthographicSize = 100;
    }
    void Frame() { input.BeginFrame(1 / 60.0f); }
    Input input;
    Camera camera{input};
};

TEST(PinchZoom, KeepsTheWorldPointUnderTheMidpointAndZoomsByTheFingersGap) {
    Rig t;
    PinchZoom pinch(t.camera, t.input);
    t.input.TouchDown(1, 900, 600);
    t.input.TouchDown(2, 1100, 600);
    t.Frame();
    pinch.Update();
    // The orthographic size is half the view's height, so 100 units cover 540 pixels, about 0.185
    // units each.
    const float a = 100 / 540.0f;  // world units per pixel
    // The midpoint is kept relative to the screen centre: (1000, 600) less (960, 540) gives (40,
    // 60).
    EXPECT_FLOAT_EQ(pinch.initialMidpoint.x, 1000 - 960);
    EXPECT_FLOAT_EQ(pinch.initialMidpoint.y, 600 - 540);
    EXPECT_FLOAT_EQ(pinch.initialSceenMidPoint.x, 1000 + a * 40);
    EXPECT_FLOAT_EQ(pinch.initialSceenMidPoint.y, 2000 + a * 60);
    // The update also writes depth, replacing the -10 from the rig.
    EXPECT_FLOAT_EQ(t.camera.position.z, 0);
    EXPECT_FLOAT_EQ(t.camera.orthographicSize, 100);

    // Both fingers slide 30 px right and close by 10 px in all.
    t.camera.position.z = -10;
    // The fingers move by 35 and 25 pixels, so the midpoint goes from 1000 to 1030 and the gap
    // from 200 to 190.
    t.input.TouchMove(1, 935, 600);
    t.input.TouchMove(2, 1125, 600);
    t.Frame();
    pinch.Update();
    // The remembered point, about 1007.41, less 70 pixels at the old scale gives about 994.44. The
    // pan therefore uses the size from before this update's zoom.
    EXPECT_FLOAT_EQ(t.camera.position.x, pinch.initialSceenMidPoint.x - a * (1030 - 960));
    EXPECT_FLOAT_EQ(t.camera.position.y, 2000);
    EXPECT_FLOAT_EQ(t.camera.position.z, 0);
    // Each pixel of closing adds 0.25, so 10 pixels add 2.5.
    EXPECT_FLOAT_EQ(t.camera.orthographicSize, 102.5f);

    // Opening wide never takes the size below 0.1.
    t.input.TouchMove(1, 0, 600);
    // The gap grows by 1710 pixels, which would take 427.5 off a size of 102.5.
    t.input.TouchMove(2, 1900, 600);
    t.Frame();
    pinch.Update();
    EXPECT_FLOAT_EQ(t.camera.orthographicSize, 0.1f);

    // Three fingers: nothing.
    t.camera.orthographicSize = 50;
    t.input.TouchDown(3, 10, 10);
    t.input.TouchMove(1, 500, 600);
    t.Frame();
    pinch.Update();
    EXPECT_FLOAT_EQ(t.camera.orthographicSize, 50);
}

TEST(PinchZoom, APerspectiveCameraZoomsByFieldOfViewWithinItsRange) {
    struct Case {
        // The same 0.25 per pixel applies, in degrees: closing by 40 gives 60 + 10. The last two
        // rows would reach 195 and -20 and stop at the limits.
        float fov, gapChange, expected;  // gapChange < 0: fingers close
    } cases[] = {{60, -40, 70}, {60, 40, 50}, {170, -100, 179.9f}, {5, 100, 0.1f}};
    for (const Case& k : cases) {
        Rig t;
        t.camera.orthographic = false;
        t.camera.fieldOfView = k.fov;
        PinchZoom pinch(t.camera, t.input);
        t.input.TouchDown(1, 800, 500);
        t.input.TouchDown(2, 1200, 500);
        t.Frame();
        pinch.Update();
        t.input.TouchMove(2, 1200 + k.gapChange, 500);
        t.Frame();
        pinch.Update();
        EXPECT_FLOAT_EQ(t.camera.fieldOfView, k.expected) << k.fov << " " << k.gapChange;
        EXPECT_FLOAT_EQ(t.camera.orthographicSize, 100);
    }
}

// Half of 1921 by 1081 is taken as (960, 540), so the midpoint (960, 500) gives exactly (0, -40),
// not (-0.5, -40.5).
TEST(PinchZoom, TheScreenCentreIsInWholePixels) {
    Rig t;
    t.input.SetScreenSize(1921, 1081);
    PinchZoom pinch(t.camera, t.input);
    t.input.TouchDown(1, 950, 500);
    t.input.TouchDown(2, 970, 500);
    t.Frame();
    pinch.Update();
    EXPECT_FLOAT_EQ(pinch.initialMidpoint.x, 0);
    EXPECT_FLOAT_EQ(pinch.initialMidpoint.y, -40);
}

TEST(CameraHandler, ZoomClampsTheFieldOfViewAndIgnoresAZeroOffset) {
    Rig t;
    CameraHandler h(t.camera, t.input);
    EXPECT_EQ(h.cam, &t.camera);
    t.camera.fieldOfView = 60;  // below the range: only a real zoom step clamps it
    h.ZoomCamera(0, 50);
    EXPECT_FLOAT_EQ(t.camera.fieldOfView, 60);
    struct Case {
        // The result is fov - offset * speed, held between 1000 and 8500. The third row would
        // reach 10000, the fourth 0 and the last 55.
        float fov, offset, speed, expected;
    } cases[] = {{5000, 1, 50, 4950}, {5000, -2, 10, 5020}, {5000, -100, 50, 8500}, {5000, 100, 50, 1000},
                 {60, 0.5f, 10, 1000}};
    for (const Case& k : cases) {
        t.camera.fieldOfView = k.fov;
        h.ZoomCamera(k.offset, k.speed);
        EXPECT_FLOAT_EQ(t.camera.fieldOfView, k.expected) << k.offset;
    }
}

TEST(CameraHandler, PansInTheGroundPlaneWithinTheSharedBounds) {
    Rig t;
    CameraHandler h(t.camera, t.input);
    CameraHandler other(t.camera, t.input);
    struct Case {
        Vec3 start;
        // A full screen of pointer travel is 20 units, against the pointer's direction, and
        // vertical travel moves z. In the second row half a screen would give -2670, which stops
        // at the bound.
        float dx, dy;  // pointer movement in pixels
        float x, z;
    } cases[] = {
        {{1000, 2000, 500}, -192, -108, 1000 + 2, 500 + 2},  // a tenth of the screen: 2 units
        {{-2660, 7, 0}, 960, 0, -2668.611f, 0},
        {{13700, 7, 10660}, -960, -540, 13702.61f, 10668},
        {{0, 7, -2140}, 0, 540, 0, -2142},
    };
    for (const Case& k : cases) {
        t.camera.position = k.start;
        // PanCamera measures from this position, which a press normally records.
        h.lastPanPosition = {960, 540, 0};
        h.PanCamera({960 + k.dx, 540 + k.dy, 0});
        EXPECT_FLOAT_EQ(t.camera.position.x, k.x);
        EXPECT_FLOAT_EQ(t.camera.position.y, k.start.y);
        EXPECT_FLOAT_EQ(t.camera.position.z, k.z);
        EXPECT_FLOAT_EQ(h.lastPanPosition.x, 960 + k.dx);
    }
    // The limits belong to the class.
    const float saved = CameraHandler::BoundsX[1];
    // Changed through the class, then felt by the second handler: 495 + 10 would be 505 but stops
    // at 500.
    CameraHandler::BoundsX[1] = 500;
    t.camera.position = {495, 0, 0};
    other.lastPanPosition = {960, 540, 0};
    other.PanCamera({0, 540, 0});
    // Restored before the check so that later tests see the usual bound.
    CameraHandler::BoundsX[1] = saved;
    EXPECT_FLOAT_EQ(t.camera.position.x, 500);
}

TEST(CameraHandler, TouchPansWithOneFingerAndZoomsWithTwo) {
    Rig t;
    t.camera.fieldOfView = 5000;
    // Of the host settings used in these tests, only this pair reaches the touch branch.
    CameraHandler h(t.camera, t.input, {true, false});
    t.input.TouchDown(4, 960, 540);
    t.Frame();
    h.Update();
    EXPECT_EQ(h.panFingerId, 4);
    t.input.TouchMove(4, 768, 540);
    t.Frame();
    h.Update();
    EXPECT_FLOAT_EQ(t.camera.position.x, 1000 + 2);
    EXPECT_FLOAT_EQ(t.camera.position.z, -10);

    t.input.TouchDown(5, 968, 540);  // 200 px apart
    t.Frame();
    h.Update();
    EXPECT_TRUE(h.wasZoomingLastFrame);
    EXPECT_FLOAT_EQ(t.camera.fieldOfView, 5000);  // the first frame only remembers
    // The gap grows from 200 to 220 pixels, and touch zoom takes 10 off the field of view per
    // pixel.
    t.input.TouchMove(5, 988, 540);
    t.Frame();
    h.Update();
    EXPECT_FLOAT_EQ(t.camera.fieldOfView, 5000 - 20 * 10);
    t.input.Wheel(1);  // the wheel is the mouse branch's
    t.Frame();
    h.Update();
    EXPECT_FLOAT_EQ(t.camera.fieldOfView, 4800);

    t.input.TouchUp(4);
    t.input.TouchUp(5);
    t.Frame();
    t.Frame();
    h.Update();
    // The flag has to drop so that the next two-finger gesture starts by remembering its positions
    // again.
    EXPECT_FALSE(h.wasZoomingLastFrame);
}

TEST(CameraHandler, TheBrowserPlayerAlwaysTakesTheMouseBranch) {
    for (CameraHandlerHost host : {CameraHandlerHost{true, true}, CameraHandlerHost{false, false}}) {
        Rig t;
        t.camera.fieldOfView = 5000;
        CameraHandler h(t.camera, t.input, host);
        t.input.MouseMove(960, 540);
        t.input.MouseButton(true);
        t.Frame();
        // The press only records where the pan starts; the camera moves from the next update on.
        h.Update();
        EXPECT_FLOAT_EQ(h.lastPanPosition.x, 960);
        t.input.MouseMove(960, 756);  // a fifth of the screen up
        t.input.Wheel(-1);
        t.Frame();
        h.Update();
        EXPECT_FLOAT_EQ(t.camera.position.z, -10 - 4);
        EXPECT_FLOAT_EQ(t.camera.position.y, 2000);
        // One wheel step counts 50, and turning it backwards widens the view.
        EXPECT_FLOAT_EQ(t.camera.fieldOfView, 5050);
        // Two fingers do not zoom here.
        t.input.TouchDown(1, 100, 100);
        t.input.TouchDown(2, 300, 100);
        t.Frame();
        t.input.TouchMove(2, 500, 100);
        t.Frame();
        h.Update();
        EXPECT_FLOAT_EQ(t.camera.fieldOfView, 5050);
    }
}

}  // namespace
}  // namespace conquest
