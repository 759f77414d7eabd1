// A stand-alone camera script: pans in the X-Z plane with one finger or the mouse and zooms by
// field of view with a pinch or the wheel, inside limits every instance shares. Attached to
// nothing in the game: it would fight the camera controller.
#pragma once

#include <cstdint>

#include "platform/Camera.h"
#include "platform/Input.h"

namespace conquest {

// What the host says about itself: CameraHandler takes the touch branch only where touch input
// exists and the host is not the browser player.
struct CameraHandlerHost {
    bool touchSupported = false;
    bool webPlayer = false;
};

class CameraHandler {
public:
    // Creation: takes its own camera.
    CameraHandler(Camera& camera, const Input& input, CameraHandlerHost host = {});

    void Update();
    void HandleTouch();
    void HandleMouse();
    void PanCamera(Vec3 newPanPosition);  // pixels
    void ZoomCamera(float offset, float speed);

    // Shared by all instances.
    static inline float PanSpeed = 20;
    static inline float ZoomSpeedTouch = 10;
    static inline float ZoomSpeedMouse = 50;
    static inline float BoundsX[2] = {-2668.611f, 13702.61f};
    static inline float BoundsZ[2] = {-2142, 10668};
    static inline float ZoomBounds[2] = {1000, 8500};

    Camera* cam = nullptr;
    Vec3 lastPanPosition;
    int32_t panFingerId = 0;
    bool wasZoomingLastFrame = false;
    Vec2 lastZoomPositions[2];

private:
    const Input& input_;
    CameraHandlerHost host_;
};

}  // namespace conquest
