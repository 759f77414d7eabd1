// The camera controller on "Main Camera": pinch and wheel zoom, touch or mouse pan, clamped to
// the map; it withholds region selection (canSelect) while the player pans or pinches.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace conquest {

class GameScript;

class ZoomInZoomOutScript {
public:
    // Creation: the map's extent from the map bounds rectangle.
    ZoomInZoomOutScript(const Platform& platform, GameScript& game, const DisplayObject& mapBounds);

    void Start();
    void Update();
    void ZoomCamera();
    void PanCamera();
    void PanCameraMouse();
    void MoveCamera(Vec3 newPanPosition);
    Vec3 ClampCamera(Vec3 targetPozition) const;

    Camera* mainCamera = nullptr;
    Camera* fakeCamera = nullptr;
    float touchesPrevPosDifference = 0;
    float touchesCurPosDifference = 0;
    float zoomModifier = 0;
    Vec2 firstTouchPrevPos, secondTouchPrevPos;
    float zoomModifierSpeed = 5;
    Vec3 dragOrigin;
    float mapMinX = 0, mapMaxX = 0, mapMinY = 0, mapMaxY = 0;
    float k = 2;
    float heightNumber = 0;
    bool menuOpen = false, escapeMenuOpen = false, ZoomAndPanAllowed = false;
    float panDuration = 0;
    Vec3 lastPanPosition;
    float PanSpeed = 2;
    int32_t panFingerId = 0;
    bool canSelect = true;
    bool canPan = true;
    Vec3 cameraChangedPosition;

private:
    void TrackPanMotion();  // the pan-time rule shared by touch and mouse panning
    const Platform& platform_;
    GameScript& game_;
};

}  // namespace conquest
