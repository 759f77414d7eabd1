/*
 * Turns one frame of touch or mouse input into a camera move in X and Z or a change of field of
 * view. Update picks one input branch, and both branches feed PanCamera and ZoomCamera. Panning
 * works on differences, so a press must store lastPanPosition before any drag is applied.
 */
#include "view/CameraHandler.h"

namespace conquest {

namespace {
// Lower bound tested first.
float Clamp(float v, const float bounds[2]) {
    if (v < bounds[0]) return bounds[0];
    if (v > bounds[1]) return bounds[1];
    return v;
}
}  // namespace

CameraHandler::CameraHandler(Camera& camera, const Input& input, CameraHandlerHost host)
    : cam(&camera), input_(input), host_(host) {}

void CameraHandler::Update() {
    if (host_.touchSupported && !host_.webPlayer) HandleTouch();
    else HandleMouse();
}

void CameraHandler::HandleTouch() {
    switch (input_.TouchCount()) {
        case 1: {
            wasZoomingLastFrame = false;
            const Touch& touch = input_.GetTouch(0);
            if (touch.phase == TouchPhase::Began) {
                lastPanPosition = {touch.position.x, touch.position.y, 0};
                panFingerId = touch.fingerId;
            } else if (touch.fingerId == panFingerId && touch.phase == TouchPhase::Moved) {
                // Only the finger that began the pan may drag, so a different finger cannot make
                // the camera jump.
                PanCamera({touch.position.x, touch.position.y, 0});
            }
            break;
        }
        case 2: {
            const Vec2 newPositions[2] = {input_.GetTouch(0).position, input_.GetTouch(1).position};
            // The first pinch frame only records positions, as there is no earlier distance to
            // compare. Afterwards, fingers spreading from 200 to 210 pixels give an offset of 10,
            // which at speed 10 narrows the field of view by 100.
            if (!wasZoomingLastFrame) {
                wasZoomingLastFrame = true;
            } else {
                float newDistance = Magnitude(newPositions[0] - newPositions[1]);
                float oldDistance = Magnitude(lastZoomPositions[0] - lastZoomPositions[1]);
                ZoomCamera(newDistance - oldDistance, ZoomSpeedTouch);
            }
            lastZoomPositions[0] = newPositions[0];
            lastZoomPositions[1] = newPositions[1];
            break;
        }
        default:
            wasZoomingLastFrame = false;
            break;
    }
}

void CameraHandler::HandleMouse() {
    const Vec2 mouse = input_.MousePosition();
    if (input_.GetMouseButtonDown(0)) lastPanPosition = {mouse.x, mouse.y, 0};
    else if (input_.GetMouseButton(0)) PanCamera({mouse.x, mouse.y, 0});
    // The "Mouse ScrollWheel" axis: the wheel's notches this frame.
    ZoomCamera(input_.MouseScrollDelta(), ZoomSpeedMouse);
}

void CameraHandler::PanCamera(Vec3 newPanPosition) {
    // Old minus new moves the camera against the drag: a viewport shift of -0.1 at PanSpeed 20
    // changes x by -2.
    Vec3 v = cam->ScreenToViewportPoint(lastPanPosition - newPanPosition);
    Vec3 p = cam->position + Vec3{v.x * PanSpeed, 0, v.y * PanSpeed};
    p.x = Clamp(p.x, BoundsX);
    p.z = Clamp(p.z, BoundsZ);
    cam->position = p;
    lastPanPosition = newPanPosition;
}

void CameraHandler::ZoomCamera(float offset, float speed) {
    // Without this return, an idle frame would still clamp the field of view into ZoomBounds.
    if (offset == 0) return;
    cam->fieldOfView = Clamp(cam->fieldOfView - offset * speed, ZoomBounds);
}

}  // namespace conquest
