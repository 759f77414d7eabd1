// Hides a display object while the toggle it sits on is on.
#pragma once

#include "platform/DisplayTree.h"

namespace conquest {

class Togglescript {
public:
    Togglescript(DisplayObject& object, DisplayObject* hidden) : Slider(hidden), object_(object) {}

    void Start();   // takes the toggle of its own object
    void Update();  // Slider shown while the toggle is off

    DisplayObject* toggle = nullptr;
    DisplayObject* Slider;

private:
    DisplayObject& object_;
};

}  // namespace conquest
