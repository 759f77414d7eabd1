// The camera controller: zoom by pinch or wheel, pan by finger (touch platform) or mouse, and the
// selection permission that a pan or pinch withdraws until the pointer is released.
#include "view/ZoomInZoomOutScript.h"

#include "world/GameScript.h"

namespace conquest {

namespace {
constexpr float kMinSize = 1000;       // closest zoom
constexpr float kFakeCameraSize = 3500;
constexpr float kPanSelectTime = 0.05f;  // panning motion longer than this is a drag, not a tap
}  // namespace

ZoomInZoomOutScript::ZoomInZoomOutScript(const Platform& platform, GameScript& game, const DisplayObject& mapBounds)
    : fakeCamera(&platform.fakeCamera), platform_(platform), game_(game) {
    Vec3 centre = mapBounds.WorldPosition();
    Vec2 size = mapBounds.Size();
    heightNumber = size.y * 0.5f;
    mapMinX = centre.x - size.x / k;
    mapMaxX = centre.x + size.x / k;
    mapMinY = centre.y - size.y / k;
    mapMaxY = centre.y + size.y / k;
}

void ZoomInZoomOutScript::Start() { mainCamera = &platform_.mainCamera; }

void ZoomInZoomOutScript::Update() {
    if (!mainCamera) return;  // a frame before start-up has no camera to move
    menuOpen = game_.troopsMenuOpen;
    escapeMenuOpen = game_.escapeMenuOpen;
    ZoomAndPanAllowed = game_.ZoomAndPanAllowed;

    const Input& input = platform_.input;
    const bool touchPlatform = input.Platform() == PlatformKind::Touch;
    if (ZoomAndPanAllowed) {
        ZoomCamera();
        if (touchPlatform && input.TouchCount() == 1 && canPan) PanCamera();
        if (!touchPlatform) PanCameraMouse();
    }

    const bool released = touchPlatform ? input.TouchCount() == 0 : !input.GetMouseButton(0);
    if (released) canSelect = true;
    if (released) canPan = true;

    mainCamera->position = ClampCamera(mainCamera->position);
    fakeCamera->position = mainCamera->position;
    fakeCamera->orthographicSize = kFakeCameraSize;
}

void ZoomInZoomOutScript::ZoomCamera() {
    const Input& input = platform_.input;
    Camera& cam = *mainCamera;
    zoomModifierSpeed = cam.orthographicSize / 400;

    if (input.TouchCount() == 2) {
        const Touch& t0 = input.GetTouch(0);
        const Touch& t1 = input.GetTouch(1);
        firstTouchPrevPos = t0.position - t0.deltaPosition;
        secondTouchPrevPos = t1.position - t1.deltaPosition;
        touchesPrevPosDifference = Magnitude(firstTouchPrevPos - secondTouchPrevPos);
        touchesCurPosDifference = Magnitude(t0.position - t1.position);
        zoomModifier = Magnitude(t0.deltaPosition - t1.deltaPosition) * zoomModifierSpeed;
        if (touchesPrevPosDifference > touchesCurPosDifference) cam.orthographicSize += zoomModifier;
        if (touchesPrevPosDifference < touchesCurPosDifference) cam.orthographicSize -= zoomModifier;
        canSelect = false;
        canPan = false;
    }

    cam.orthographicSize = cam.orthographicSize + zoomModifierSpeed * input.MouseScrollDelta() * -5 * 8;

    if (cam.orthographicSize < kMinSize) cam.orthographicSize = kMinSize;
    else if (cam.orthographicSize > heightNumber) cam.orthographicSize = heightNumber;

    cam.position = ClampCamera(cam.position);
}

void ZoomInZoomOutScript::PanCamera() {
    const Input& input = platform_.input;
    Camera& cam = *mainCamera;
    const Touch& touch = input.GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        lastPanPosition = {touch.position.x, touch.position.y, 0};
        panFingerId = touch.fingerId;
        cameraChangedPosition = cam.position;
    } else if (touch.fingerId == panFingerId && touch.phase == TouchPhase::Moved) {
        MoveCamera({touch.position.x, touch.position.y, 0});
    }

    if (input.TouchCount() == 1) {
        TrackPanMotion();
    }

    cam.position = ClampCamera(cam.position);
}

// Time counts only in frames in which the pan moved the camera; past the limit the press is a
// drag, and its release must not select a region.
void ZoomInZoomOutScript::TrackPanMotion() {
    const Camera& cam = *mainCamera;
    if (!NearlyEqual(cam.position, cameraChangedPosition)) {
        panDuration += platform_.input.DeltaTime();
        cameraChangedPosition = cam.position;
    }
    if (panDuration > kPanSelectTime) {
        panDuration = 0;
        canSelect = false;
    }
}

void ZoomInZoomOutScript::MoveCamera(Vec3 newPanPosition) {
    Camera& cam = *mainCamera;
    Vec3 v = cam.ScreenToViewportPoint(lastPanPosition - newPanPosition);
    const float size = cam.orthographicSize, aspect = cam.Aspect();
    cam.position = cam.position + Vec3{v.x * size * aspect * PanSpeed, v.y * size * PanSpeed, 0};
    lastPanPosition = newPanPosition;
}

void ZoomInZoomOutScript::PanCameraMouse() {
    const Input& input = platform_.input;
    Camera& cam = *mainCamera;
    const Vec2 mouse = input.MousePosition();
    const Vec3 screen{mouse.x, mouse.y, 0};

    // The grabbed map point stays under the pointer, so the point under the pointer never tells
    // whether the map moved; the camera's own position does.
    if (input.GetMouseButtonDown(0)) {
        dragOrigin = cam.ScreenToWorldPoint(screen);
        cameraChangedPosition = cam.position;
    }
    if (input.GetMouseButton(0)) {
        Vec3 w = cam.ScreenToWorldPoint(screen);
        cam.position = cam.position + (dragOrigin - w);
        TrackPanMotion();
    }

    cam.position = ClampCamera(cam.position);
}

Vec3 ZoomInZoomOutScript::ClampCamera(Vec3 targetPozition) const {
    const float s = mainCamera->orthographicSize, a = mainCamera->Aspect();
    const float minX = mapMinX + s * a, maxX = mapMaxX - s * a;
    const float minY = mapMinY + s, maxY = mapMaxY - s;
    // Lower bound first: when the view is wider than the map, the lower bound wins below it.
    if (targetPozition.x < minX) targetPozition.x = minX;
    else if (targetPozition.x > maxX) targetPozition.x = maxX;
    if (targetPozition.y < minY) targetPozition.y = minY;
    else if (targetPozition.y > maxY) targetPozition.y = maxY;
    return targetPozition;
}

}  // namespace conquest
