// The player's settings, remembered in the preference store under keys of their own (a store
// without them reads as the defaults): music volume, sound effects on or off and their volume,
// reduced motion (no gliding camera; hosts also stop flashing and animating), the label size,
// colour-blind patterns (hosts mark own, allied, target and empire land by pattern as well as colour).
// The panel "InputCanvas/SettingsPanel" holds one control each; a change is stored at once.
#pragma once

#include <cstdint>

#include "platform/DisplayTree.h"
#include "platform/Preferences.h"
#include "platform/Services.h"

namespace conquest {

class GameScript;
class SoundEffects;

struct SettingsValues {
    float musicVolume = 0.5f;  // 0..1, the background sound's volume
    bool effects = true;
    float effectsVolume = 0.8f;  // 0..1
    bool reducedMotion = false;
    int32_t labelSize = 1;  // 0 small, 1 normal, 2 large
    bool colourBlind = false;
};

// Scale a host applies to troop labels for a label size.
float LabelScale(int32_t labelSize);

class Settings {
public:
    Settings(DisplayTree& tree, PreferenceStore& prefs, AudioPlayer& music, SoundEffects& effects, GameScript& game);

    // After the widgets' start-up: the stored values into the controls, then applied.
    void Start();
    // At the start of a frame, before the rules: a moved control is stored and applied, and with
    // reduced motion a camera glide that a click started ends where it would have ended.
    void Update();

    SettingsValues values;

private:
    void Read();
    void Write(const SettingsValues& v);
    void Apply();
    void ToControls();
    SettingsValues FromControls() const;

    DisplayTree& tree_;
    PreferenceStore& prefs_;
    AudioPlayer& music_;
    SoundEffects& effects_;
    GameScript& game_;
    DisplayObject *panel_ = nullptr, *music_slider_ = nullptr, *effects_toggle_ = nullptr, *effects_slider_ = nullptr,
                  *motion_toggle_ = nullptr, *label_dropdown_ = nullptr, *colour_blind_toggle_ = nullptr;
};

}  // namespace conquest
