/*
 * Start sets m_MyAudioSource before it calls SoundOnOff, which uses that pointer unchecked. A
 * click flips soundOn and runs SoundOnOff again, so the sound and the button's picture change
 * together.
 */
#include "shell/AudioManager.h"

namespace conquest {

void AudioManager::Start() {
    m_MyAudioSource = &player_;
    m_MyAudioSource->SetVolume(0.5f);
    SoundOnOff();
    SoundToggleButtonClick();
}

void AudioManager::SoundOnOff() {
    if (soundOn) m_MyAudioSource->Play();
    else m_MyAudioSource->Stop();
    if (SoundToggleButton && SoundToggleButton->button) SoundToggleButton->SetPicture(soundOn ? OnImage : OffImage);
}

void AudioManager::SoundToggleButtonClick() {
    if (!SoundToggleButton || !SoundToggleButton->button) return;
    SoundToggleButton->button->onClick.push_back([this] {
        soundOn = !soundOn;
        SoundOnOff();
    });
}

}  // namespace conquest
