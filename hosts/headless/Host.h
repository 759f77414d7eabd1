// The command-line host: our null driver. It runs the same core entry points as the browser host
// with plain services: a log on stderr or in memory, the system clock, an ad service that
// reports whatever outcome a script asks for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/MapData.h"
#include "platform/Preferences.h"
#include "platform/Services.h"
#include "shell/Game.h"

namespace conquest {

class SystemClock : public Clock {
public:
    WallTime Now() const override;
    int64_t MonotonicMs() const override;
};

class StderrLog : public Log {
public:
    void Line(const std::string& line) override;
    bool quiet = false;
};

// Initialises at once; a show waits until the host reports its outcome.
class ScriptedAdService : public AdService {
public:
    void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(const std::string& adUnitId) override { lastLoaded = adUnitId; ++loads; }
    void Show(const std::string& adUnitId, AdsShowListener* listener) override;
    // Reports the outcome of the unit last shown; false when nothing was shown.
    bool Report(ShowCompletionState state);
    bool ReportFailure(AdsShowError error, const std::string& message);

    std::string lastLoaded, lastShown;
    int loads = 0, shows = 0;

private:
    bool initialized_ = false;
    AdsShowListener* listener_ = nullptr;
};

// The game's map: content/world.map (or `path`); the generated grid stand-in only when no baked
// asset exists yet. False with a message when an asset exists but cannot be read.
bool LoadGameMap(MapData& out, std::string& error, const std::string& path = "", bool* usedStandIn = nullptr);
std::string DefaultMapPath();

// One game with the headless services, owned together.
struct HeadlessGame {
    HeadlessGame(const MapData& map, PreferenceStore& prefs, uint64_t seed, bool quietLog = true);
    StderrLog log;
    SystemClock clock;
    RecordingAudioPlayer audio;
    ScriptedAdService ads;
    std::unique_ptr<Game> game;
};

// A game for a verb: --seed, --map and --nation read and checked, the map loaded, start-up run.
// Messages name the verb; false with `exitCode` set when the game could not be set up.
struct VerbGame {
    MapData map;
    MemoryPreferenceStore prefs;
    std::unique_ptr<HeadlessGame> host;  // after map and prefs: it refers to both
    uint64_t seed = 1;
    int32_t selectedID = 0;              // the --nation choice: nation index + 1, 0 random
    bool standIn = false;                // no baked map: the generated grid
    int exitCode = 0;
    GameScript& g() { return *host->game->game; }
};
bool StartVerbGame(const char* verb, int argc, char** argv, VerbGame& out);

// Reads "--name value" options; false when a value is missing.
bool OptionValue(int argc, char** argv, const char* name, std::string& out);
bool ParseInt(const std::string& text, int64_t& out);
// "--nation": 1..160 in the nation table's order (nation index + 1; the page's menu list is
// alphabetical instead), 0 for a random nation, or a name.
bool ParseNation(const GameScript& g, const std::string& text, int32_t& selectedID);

}  // namespace conquest
