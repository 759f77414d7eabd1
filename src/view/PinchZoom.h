// A stand-alone two-finger camera script: pans and zooms so that the world point first under the
// fingers' midpoint stays under it. Attached to nothing in the game: it would fight the camera
// controller (it also sets the camera's z to 0).
#pragma once

#include "platform/Camera.h"
#include "platform/Input.h"

namespace conquest {

class PinchZoom {
public:
    PinchZoom(Camera& camera, const Input& input) : camera_(camera), input_(input) {}

    // Per frame; acts only while exactly two touches are down.
    void Update();

    float perspectiveZoomSpeed = 0.25f;
    float orthoZoomSpeed = 0.25f;
    Vec2 initialMidpoint;       // pixels from the screen centre
    Vec2 initialSceenMidPoint;  // world

private:
    Camera& camera_;
    const Input& input_;
};

}  // namespace conquest
