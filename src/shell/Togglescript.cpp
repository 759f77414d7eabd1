/*
 * Shows or hides another object each frame, opposite to a toggle that Start looks up.
 */
#include "shell/Togglescript.h"

namespace conquest {

void Togglescript::Start() { toggle = object_.toggle ? &object_ : nullptr; }

void Togglescript::Update() {
    if (toggle && Slider) Slider->SetActive(!toggle->toggle->isOn);
}

}  // namespace conquest
