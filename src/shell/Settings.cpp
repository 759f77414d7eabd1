/*
 * Keeps one set of values in step with the preference store, the panel's controls and the audio
 * objects. At the start the stored values go into the controls and are applied; after that the
 * controls lead, and each frame polls them, storing and applying a difference. Start must precede
 * the first update, or the controls' initial positions would be taken for the player's choices and
 * stored. The frame step also cuts short a camera glide under reduced motion.
 */
#include "shell/Settings.h"

#include <algorithm>
#include <cmath>

#include "shell/SoundEffects.h"
#include "world/GameScript.h"

namespace conquest {

namespace {
const char kMusicVolumeKey[] = "SettingMusicVolume";
const char kEffectsKey[] = "SettingEffects";
const char kEffectsVolumeKey[] = "SettingEffectsVolume";
const char kReducedMotionKey[] = "SettingReducedMotion";
const char kLabelSizeKey[] = "SettingLabelSize";
const char kColourBlindKey[] = "SettingColourBlind";

float Unit(float v, float fallback) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback; }

DisplayObject* Control(DisplayTree& tree, const char* path) { return tree.Get(tree.Find(path)); }
}  // namespace

// Sizes outside 0..2 take the nearest end: -1 scales by 0.8 and 5 by 1.35.
float LabelScale(int32_t labelSize) { return labelSize <= 0 ? 0.8f : labelSize >= 2 ? 1.35f : 1.0f; }

Settings::Settings(DisplayTree& tree, PreferenceStore& prefs, AudioPlayer& music, SoundEffects& effects, GameScript& game)
    : tree_(tree), prefs_(prefs), music_(music), effects_(effects), game_(game) {
    panel_ = Control(tree, "InputCanvas/SettingsPanel");
    music_slider_ = Control(tree, "InputCanvas/SettingsPanel/MusicVolume/Slider");
    effects_toggle_ = Control(tree, "InputCanvas/SettingsPanel/Effects/Toggle");
    effects_slider_ = Control(tree, "InputCanvas/SettingsPanel/EffectsVolume/Slider");
    motion_toggle_ = Control(tree, "InputCanvas/SettingsPanel/ReducedMotion/Toggle");
    label_dropdown_ = Control(tree, "InputCanvas/SettingsPanel/LabelSize/Dropdown");
    colour_blind_toggle_ = Control(tree, "InputCanvas/SettingsPanel/ColourBlind/Toggle");
    // Both buttons share this handler, which picks show or hide from the panel's present state. It
    // holds this, so the object must stay in place while the buttons can be clicked.
    auto toggle = [this] {
        if (panel_->ActiveSelf()) tree_.HideWithChildren(panel_->Id());
        else tree_.ShowWithChildren(panel_->Id());
    };
    // Without a panel no handler is added, which is why the handler itself can use panel_
    // unchecked.
    if (DisplayObject* b = Control(tree, "InputCanvas/SettingsButton"); b && b->button && panel_) b->button->onClick.push_back(toggle);
    if (DisplayObject* b = Control(tree, "InputCanvas/SettingsPanel/CloseButton"); b && b->button && panel_)
        b->button->onClick.push_back(toggle);
}

void Settings::Read() {
    // Starts from the defaults, not the current values, so a missing key gives its default and a
    // second read carries nothing over.
    SettingsValues v;
    float f = 0;
    int32_t i = 0;
    if (prefs_.TryGetFloat(kMusicVolumeKey, f)) v.musicVolume = Unit(f, v.musicVolume);
    if (prefs_.TryGetInt(kEffectsKey, i)) v.effects = i != 0;
    if (prefs_.TryGetFloat(kEffectsVolumeKey, f)) v.effectsVolume = Unit(f, v.effectsVolume);
    if (prefs_.TryGetInt(kReducedMotionKey, i)) v.reducedMotion = i != 0;
    // A stored 7 reads as 2, so the dropdown gets an index within its three sizes.
    if (prefs_.TryGetInt(kLabelSizeKey, i)) v.labelSize = std::clamp(i, 0, 2);
    if (prefs_.TryGetInt(kColourBlindKey, i)) v.colourBlind = i != 0;
    values = v;
}

void Settings::Write(const SettingsValues& v) {
    prefs_.SetFloat(kMusicVolumeKey, v.musicVolume);
    prefs_.SetInt(kEffectsKey, v.effects ? 1 : 0);
    prefs_.SetFloat(kEffectsVolumeKey, v.effectsVolume);
    prefs_.SetInt(kReducedMotionKey, v.reducedMotion ? 1 : 0);
    prefs_.SetInt(kLabelSizeKey, v.labelSize);
    prefs_.SetInt(kColourBlindKey, v.colourBlind ? 1 : 0);
    prefs_.Flush();  // a setting is kept even if the game is never saved
}

// Only the sound settings are pushed out here. Reduced motion is read from the values each frame,
// and the label size and colour-blind flag are just held in them.
void Settings::Apply() {
    music_.SetVolume(values.musicVolume);
    effects_.enabled = values.effects;
    effects_.volume = values.effectsVolume;
}

// A control that is absent or lacks its component is skipped; its setting then still works from
// the store.
void Settings::ToControls() {
    if (music_slider_ && music_slider_->slider) music_slider_->SetSliderValue(values.musicVolume);
    if (effects_toggle_ && effects_toggle_->toggle) effects_toggle_->SetToggle(values.effects);
    if (effects_slider_ && effects_slider_->slider) effects_slider_->SetSliderValue(values.effectsVolume);
    if (motion_toggle_ && motion_toggle_->toggle) motion_toggle_->SetToggle(values.reducedMotion);
    if (label_dropdown_ && label_dropdown_->dropdown) label_dropdown_->SetDropdownValue(values.labelSize);
    if (colour_blind_toggle_ && colour_blind_toggle_->toggle) colour_blind_toggle_->SetToggle(values.colourBlind);
}

SettingsValues Settings::FromControls() const {
    // Starting from the current values means a missing control reads as unchanged, so it can
    // neither trigger a write nor reset its setting.
    SettingsValues v = values;
    if (music_slider_ && music_slider_->slider) v.musicVolume = Unit(music_slider_->slider->value, v.musicVolume);
    if (effects_toggle_ && effects_toggle_->toggle) v.effects = effects_toggle_->toggle->isOn;
    if (effects_slider_ && effects_slider_->slider) v.effectsVolume = Unit(effects_slider_->slider->value, v.effectsVolume);
    if (motion_toggle_ && motion_toggle_->toggle) v.reducedMotion = motion_toggle_->toggle->isOn;
    if (label_dropdown_ && label_dropdown_->dropdown) v.labelSize = std::clamp(label_dropdown_->dropdown->value, 0, 2);
    if (colour_blind_toggle_ && colour_blind_toggle_->toggle) v.colourBlind = colour_blind_toggle_->toggle->isOn;
    return v;
}

void Settings::Start() {
    Read();
    ToControls();
    Apply();
}

void Settings::Update() {
    const SettingsValues v = FromControls();
    // Exact float comparison is enough, as an untouched slider yields the same number each frame.
    // Unit keeps NaN out, which would differ from itself and cause a write every frame.
    const bool changed = v.musicVolume != values.musicVolume || v.effects != values.effects ||
                         v.effectsVolume != values.effectsVolume || v.reducedMotion != values.reducedMotion ||
                         v.labelSize != values.labelSize || v.colourBlind != values.colourBlind;
    if (changed) {
        values = v;
        Write(values);
        Apply();
    }
    GameScript& g = game_;
    if (values.reducedMotion && g.needToMoveCamera && g.mainCamera) {
        // Where the glide would settle: on the nation's contour, sized to it.
        const size_t mine = size_t(g.MyColorIndex);
        // An index past the list or an empty slot gives width 0, which leaves the minimum size
        // below.
        const float w = mine < g.CountriesConturs.size() && g.CountriesConturs[mine] ? g.CountriesConturs[mine]->Size().x : 0;
        // Only x and y jump to the end point; the camera keeps the z already in startCam.
        g.startCam.x = g.endCam.x;
        g.startCam.y = g.endCam.y;
        // A contour 1200 wide gives 1800; one 800 wide would give 1200 and is raised to 1500.
        g.sizeX = std::max(1.5f * w, 1500.0f);
        g.mainCamera->position = g.startCam;
        g.mainCamera->orthographicSize = g.sizeX;
        // Clearing the request ends the glide, so this block does not run again until another one
        // is asked for.
        g.needToMoveCamera = false;
    }
}

}  // namespace conquest
