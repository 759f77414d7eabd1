// The command-line host's services: a log on stderr, the system clock, the map file, argv. The
// scripted ad service, the script runner and self-play come from the driver (src/drive).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/MapData.h"
#include "drive/Parse.h"
#include "drive/ScriptedAds.h"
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

// The game's map: content/world.map (or `path`); the generated grid stand-in only when no baked
// asset exists yet. False with a message when an asset exists but cannot be read.
bool LoadGameMap(MapData& out, std::string& error, const std::string& path = "", bool* usedStandIn = nullptr);
// LoadGameMap, then the map checks on a baked map: the exit status for the host, 0 when the map
// is ready, 1 when it cannot be read, 2 when the checks refuse it (every problem in `error`).
int LoadCheckedMap(MapData& out, std::string& error, const std::string& path = "", bool* usedStandIn = nullptr);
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

}  // namespace conquest
