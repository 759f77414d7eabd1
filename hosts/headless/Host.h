// The command-line host's game for its verbs, and argv. The clock, the log and the map come from
// the host library (src/hostlib); the scripted ad service, the script runner and self-play from
// the driver (src/drive).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/MapData.h"
#include "drive/Parse.h"
#include "drive/ScriptedAds.h"
#include "hostlib/GameMap.h"
#include "hostlib/SystemServices.h"
#include "platform/Preferences.h"
#include "platform/Services.h"
#include "shell/Game.h"

namespace conquest {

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
