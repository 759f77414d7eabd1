/*
 * Copies a slider's value into an image's fill each frame, once Start has found the image.
 */
#include "shell/Slide.h"

namespace conquest {

void Slide::Start() { Filler = object_.image ? &object_ : nullptr; }

void Slide::Update() {
    if (Filler && slider && slider->slider) Filler->SetFill(slider->slider->value);
}

}  // namespace conquest
