// Sound through SDL: the background loop and the short effects, decoded from the project's Ogg
// files once at start (libvorbisfile) and mixed in SDL's audio callback. The game drives it the
// way it drives every host: the music player's recorded volume and play/stop, and the effects
// it asks for each frame. Without an audio device (a test under Xvfb) it stays silent.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace conquest {

class DesktopAudio {
public:
    // The folder holding theme.ogg and effect-<name>.ogg.
    explicit DesktopAudio(const std::string& audioDir);
    ~DesktopAudio();
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    bool Open() const { return device_ != 0; }
    // The device is open and the loop and every effect were decoded.
    bool Ready() const;
    // Once a frame: the music's state and the effects asked for (one bit per SoundEffect).
    void Update(bool musicPlaying, float musicVolume, int musicPlays, uint32_t effects, float effectsVolume);

private:
    static void Callback(void* self, Uint8* stream, int len);
    void Mix(float* out, int frames);

    struct Clip {
        std::vector<float> samples;  // mono, at the device's rate
    };
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 22050;
    Clip theme_;
    std::array<Clip, 5> effects_;
    // Shared with the callback, under SDL_LockAudioDevice.
    bool playing_ = false;
    float volume_ = 0;
    size_t themeAt_ = 0;
    int plays_ = 0;
    struct Voice {
        int clip;
        size_t at;
        float volume;
    };
    std::vector<Voice> voices_;
};

}  // namespace conquest
