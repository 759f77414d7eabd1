// Camera motion detection, which drives the region detail level, and the nation focus move that
// glides the camera onto the player's nation after a new game or a load.
#include <cmath>

#include "world/GameScript.h"

namespace conquest {

void GameScript::IfCameraMoves() {
    const Camera& cam = *mainCamera;
    const bool unmoved = NearlyEqual(cam.position, camLastPosition) && cam.orthographicSize == camLastSize;
    if (unmoved) {
        if (cameraMoving) countC += platform.input.DeltaTime();
    } else {
        ChangeTextureSize();
        cameraMoving = true;
    }
    // One last detail change once the camera has stood still a moment.
    if (countC > 0.1f) {
        countC = 0;
        cameraMoving = false;
        ChangeTextureSize();
    }
    camLastPosition = cam.position;
    camLastSize = cam.orthographicSize;
}

void GameScript::MoveCamera() {
    if (!needToMoveCamera) return;
    prevX = startCam.x;
    prevY = startCam.y;
    float t = 4 * platform.input.DeltaTime();
    if (t < 0) t = 0;
    else if (t > 1) t = 1;
    startCam.x += (endCam.x - startCam.x) * t;
    startCam.y += (endCam.y - startCam.y) * t;

    const size_t mine = size_t(MyColorIndex);
    const float w = mine < CountriesConturs.size() && CountriesConturs[mine] ? CountriesConturs[mine]->Size().x : 0;
    sizeX = sizeX + (1.5f * w - sizeX) * t;
    if (sizeX < 1500) sizeX = 1500;

    mainCamera->position = startCam;
    mainCamera->orthographicSize = sizeX;

    if (std::fabs(std::fabs(prevX) - std::fabs(startCam.x)) < 2 && std::fabs(std::fabs(prevY) - std::fabs(startCam.y)) < 2)
        needToMoveCamera = false;
}

}  // namespace conquest
