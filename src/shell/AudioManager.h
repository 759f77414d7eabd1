// The sound switch: plays or stops the background sound and swaps its button's picture. The
// setting is not stored: every start begins with the sound on.
#pragma once

#include "platform/DisplayTree.h"
#include "platform/Services.h"

namespace conquest {

class AudioManager {
public:
    AudioManager(AudioPlayer& player, DisplayObject* soundToggleButton, SpriteId onImage, SpriteId offImage)
        : SoundToggleButton(soundToggleButton), OnImage(onImage), OffImage(offImage), player_(player) {}

    void Start();
    void SoundOnOff();             // applies soundOn
    void SoundToggleButtonClick();  // registers the click handler

    AudioPlayer* m_MyAudioSource = nullptr;  // taken at start-up
    DisplayObject* SoundToggleButton;
    SpriteId OnImage, OffImage;
    bool soundOn = true;

private:
    AudioPlayer& player_;
};

}  // namespace conquest
