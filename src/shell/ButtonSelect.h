// Region button tracking: a press held on a region's button for more than 0.15 s reports that
// region to the game (mouseOverArmy, mouseOverRegNum), which is how an army drag begins.
#pragma once

#include <cstdint>
#include <string>

namespace conquest {

class DisplayObject;
class GameScript;

class ButtonSelect {
public:
    ButtonSelect(GameScript& game, DisplayObject& object) : game_(game), object_(object) {}

    void Start();   // reads the region index from the object's name, adds the pointer handlers
    void Update();  // per frame, only while the primary pointer is held
    void OnPointerDown(bool primaryButton);
    void MouseExit();  // pointer exit, and losing the toolkit's selection

    bool isFocused = false;
    bool selected = false;
    float TimePassedSincePressed = 0;
    bool canSelect = false;
    std::string objectName;
    int32_t buttonID = 0;

private:
    GameScript& game_;
    DisplayObject& object_;
};

}  // namespace conquest
