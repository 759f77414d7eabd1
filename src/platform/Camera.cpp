/*
 * Maps points between screen pixels and the map plane for an orthographic camera, with z carried
 * as an offset from the camera.
 */
#include "platform/Camera.h"

namespace conquest {

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    return {s.x / input_->ScreenWidth(), s.y / input_->ScreenHeight(), s.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    Vec3 v = ScreenToViewportPoint(s);
    // With half-width 10, pixel 600 of 800 is fraction 0.75, so 5 units right of centre.
    float halfH = orthographicSize, halfW = orthographicSize * Aspect();
    return {position.x + (v.x * 2 - 1) * halfW, position.y + (v.y * 2 - 1) * halfH, position.z + s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    float halfH = orthographicSize, halfW = orthographicSize * Aspect();
    float vx = ((w.x - position.x) / halfW + 1) * 0.5f, vy = ((w.y - position.y) / halfH + 1) * 0.5f;
    return {vx * input_->ScreenWidth(), vy * input_->ScreenHeight(), w.z - position.z};
}

}  // namespace conquest
