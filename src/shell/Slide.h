// Mirrors a slider's value in the fill fraction of the image it sits on.
#pragma once

#include "platform/DisplayTree.h"

namespace conquest {

class Slide {
public:
    Slide(DisplayObject& object, DisplayObject* sliderObject) : slider(sliderObject), object_(object) {}

    void Start();   // takes the image of its own object
    void Update();  // fill = the slider's value

    DisplayObject* Filler = nullptr;
    DisplayObject* slider;

private:
    DisplayObject& object_;
};

}  // namespace conquest
