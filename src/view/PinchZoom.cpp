/*
 * Two touches pan and zoom the camera together: a world anchor is stored when either finger lands,
 * then the camera is placed each frame to keep that anchor under the midpoint, and last the change
 * in finger distance sets the zoom.
 */
#include "view/PinchZoom.h"

namespace conquest {

void PinchZoom::Update() {
    if (input_.TouchCount() != 2) return;
    const Touch& t0 = input_.GetTouch(0);
    const Touch& t1 = input_.GetTouch(1);
    const Vec2 p0 = t0.position, p1 = t1.position, d0 = t0.deltaPosition, d1 = t1.deltaPosition;
    // World units per pixel before this frame's zoom.
    const float a = camera_.orthographicSize / (input_.ScreenHeight() * 0.5f);
    // The screen's centre in whole pixels.
    const float w2 = float(int(input_.ScreenWidth()) / 2), h2 = float(int(input_.ScreenHeight()) / 2);

    if (t0.phase == TouchPhase::Began || t1.phase == TouchPhase::Began) {
        initialMidpoint = {(p0.x + p1.x) * 0.5f - w2, (p0.y + p1.y) * 0.5f - h2};
        initialSceenMidPoint = {camera_.position.x + a * initialMidpoint.x, camera_.position.y + a * initialMidpoint.y};
    }
    // With a at 2 and the anchor at x 200, a midpoint 80 pixels right of centre puts the camera at
    // x 40.
    camera_.position = {initialSceenMidPoint.x - a * ((p0.x + p1.x) * 0.5f - w2),
                        initialSceenMidPoint.y - a * ((p0.y + p1.y) * 0.5f - h2), 0};

    // Positive when the fingers close.
    const float diff = Magnitude((p0 - d0) - (p1 - d1)) - Magnitude(p0 - p1);
    if (camera_.orthographic) {
        float size = camera_.orthographicSize + diff * orthoZoomSpeed;
        // The lower limit keeps the size positive, since a is derived from it next frame.
        camera_.orthographicSize = size > 0.1f ? size : 0.1f;
    } else {
        float fov = camera_.fieldOfView + diff * perspectiveZoomSpeed;
        if (fov < 0.1f) fov = 0.1f;
        else if (fov > 179.9f) fov = 179.9f;
        camera_.fieldOfView = fov;
    }
}

}  // namespace conquest
