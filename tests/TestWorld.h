// A whole game in a few lines, for tests: the grid stand-in map (or one the test shapes), memory
// preferences, a log kept in memory, a clock the test sets, and the scripted ad service.
#pragma once

#include <functional>
#include <memory>

#include "Host.h"
#include "shell/Game.h"

namespace conquest {

class ManualClock : public Clock {
public:
    WallTime Now() const override { return now; }
    int64_t MonotonicMs() const override { return monotonicMs; }
    WallTime now;
    int64_t monotonicMs = 0;
};

struct TestWorld {
    explicit TestWorld(uint64_t seed = 1, const std::function<void(MapData&)>& shape = {}, bool start = true)
        : map(MakeGridTestMap()) {
        if (shape) shape(map);
        GameOptions options;
        options.seed = seed;
        options.adGameId = "test-game";
        game = std::make_unique<Game>(map, HostServices{prefs, audio, ads, clock, log}, options);
        if (start) game->Start();
    }
    GameScript& g() { return *game->game; }
    DisplayTree& tree() { return game->tree; }

    MapData map;
    MemoryPreferenceStore prefs;
    MemoryLog log;
    ManualClock clock;
    RecordingAudioPlayer audio;
    ScriptedAdService ads;
    std::unique_ptr<Game> game;
};

}  // namespace conquest
