// The composition root: one running game with its display tree, input, cameras, sprites and
// generator, the controllers made from the content, and the host's services. A host creates a
// Game, calls Start once, feeds input and calls Frame once per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/MapData.h"
#include "platform/Platform.h"
#include "scene/MapScene.h"
#include "world/GameScript.h"

namespace conquest {

class ZoomInZoomOutScript;
class AudioManager;
class ReportScript;
class Slide;
class Togglescript;
class TutorialScript;
class KeyCommands;
class RegionDetails;
class Settings;
class SoundEffects;
class InfoScript;
class FilmScript;
class PanelStack;
class PointerRouter;
class DragOdds;

// What the host provides.
struct HostServices {
    PreferenceStore& prefs;
    AudioPlayer& audio;
    AdService& ads;
    Clock& clock;
    Log& log;
};

struct GameOptions {
    uint64_t seed = 1;
    std::string adGameId;  // the game's identifier at the ad service
    bool autoWar = false;  // self-play
    float screenWidth = 1920, screenHeight = 1080;
    PlatformKind platform = PlatformKind::Desktop;
};

class Game {
public:
    Game(const MapData& map, const HostServices& services, const GameOptions& options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Creation of every controller, then their start-up.
    void Start();
    // The same start-up a step a call, for a host that gives its page back between steps: true
    // while steps remain. Nothing else of the game may run until it returns false.
    bool StartStep();
    // One frame of `deltaTime` seconds: input, every per-frame step, then the after-frame step.
    void Frame(float deltaTime);
    // A click on the button at `path`; false when there is none or it is inactive.
    bool Click(const std::string& path);
    // The map scene brought up to the state: Frame and Click do it; a host calls it after any other
    // input call that may change the game (a button press by id, a slider, a toggle, a dropdown).
    void RefreshScene() { scene.Refresh(*this); }

    const MapData& map;
    DisplayTree tree;
    Input input;
    Camera mainCamera, fakeCamera;
    SpriteStore sprites;
    Random random;
    QuitRequest quit;
    Platform platform;
    ContentRefs content;
    std::unique_ptr<GameScript> game;
    std::unique_ptr<ZoomInZoomOutScript> cameraController;
    // The widgets and the tutorial; slides and toggles are whatever content carries them.
    std::unique_ptr<AudioManager> audioManager;
    std::vector<std::unique_ptr<Slide>> slides;
    std::vector<std::unique_ptr<Togglescript>> togglescripts;
    std::unique_ptr<TutorialScript> tutorial;
    std::unique_ptr<ReportScript> report;  // the turn report and battle toast, when the content has them
    // Beyond the rules: sound effects, the remembered settings, keyboard commands, region details.
    std::unique_ptr<SoundEffects> effects;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<KeyCommands> keys;
    std::unique_ptr<RegionDetails> details;
    std::unique_ptr<InfoScript> info;  // odds, standings, chart and summary, when the content has them
    std::unique_ptr<FilmScript> film;  // the timelapse and watching buttons, when the content has them
    std::unique_ptr<PanelStack> panels;  // which panel is on top; Escape closes it first
    std::unique_ptr<PointerRouter> router;  // a host's pointer and key events, as the rules want them
    std::unique_ptr<DragOdds> dragOdds;     // the odds a drag shows once it marks a target
    MapScene scene;  // what the map shows, for every host to draw (scene/MapScene.h)

private:
    bool started_ = false;
};

}  // namespace conquest
