// An orthographic camera looking at the map plane. Its view is 2 x size x aspect wide and
// 2 x size high around its position; the screen is the whole view.
#pragma once

#include "platform/Input.h"
#include "platform/Math.h"

namespace conquest {

class Camera {
public:
    explicit Camera(const Input& input) : input_(&input) {}

    Vec3 position{0, 0, -10};
    float orthographicSize = 5;
    float fieldOfView = 60;
    bool orthographic = true;  // the game's cameras are; only the stand-alone camera scripts ask

    float Aspect() const { return input_->ScreenWidth() / input_->ScreenHeight(); }
    // Pixels to fractions of the view (0..1 across the screen), z kept.
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

private:
    const Input* input_;
};

}  // namespace conquest
