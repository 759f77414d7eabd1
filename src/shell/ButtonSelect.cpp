// Region button tracking: counts how long a held press stays on one region's button.
#include "shell/ButtonSelect.h"

#include <cstdlib>

#include "view/ZoomInZoomOutScript.h"
#include "world/GameScript.h"

namespace conquest {

void ButtonSelect::Start() {
    objectName = object_.Name();
    buttonID = int32_t(std::strtol(objectName.c_str(), nullptr, 10));
    object_.onPointerEnter.push_back([this] { isFocused = true; });
    object_.onPointerExit.push_back([this] { MouseExit(); });
    // The tree reports presses of the primary pointer only.
    object_.onPointerDown.push_back([this] { OnPointerDown(true); });
    object_.onDeselect.push_back([this] { MouseExit(); });
}

void ButtonSelect::Update() {
    const Input& input = game_.platform.input;
    if (!input.GetMouseButton(0)) return;
    // During a drag held presses always count, even while the camera withholds selection.
    if (!game_.armyDragStarted) canSelect = game_.cameraController ? game_.cameraController->canSelect : true;
    else canSelect = true;
    if (isFocused && !selected && canSelect) TimePassedSincePressed += input.DeltaTime();
    if (TimePassedSincePressed > 0.15f && !selected) {
        TimePassedSincePressed = 0;
        selected = true;
        game_.mouseOverArmy = true;
        game_.mouseOverRegNum = buttonID;
    }
}

void ButtonSelect::OnPointerDown(bool primaryButton) {
    if (primaryButton) game_.tree.SetSelected(object_.Id());
}

void ButtonSelect::MouseExit() {
    isFocused = false;
    selected = false;
    TimePassedSincePressed = 0;
    // Leaving a foreign region keeps the report, so a drag can end on an enemy.
    if (buttonID >= 0 && size_t(buttonID) < game_.Rival.size() && !game_.Rival[size_t(buttonID)])
        game_.mouseOverArmy = false;
}

}  // namespace conquest
