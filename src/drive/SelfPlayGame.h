// A game of its own for self-play, with the driven services. No clock or file of a host:
// `conquest sim`, `conquest soak` and the page's turn benchmark time the turns themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/MapData.h"
#include "drive/Script.h"
#include "platform/Preferences.h"
#include "shell/Game.h"

namespace conquest {

// Drops every line: a self-played game logs each turn's timing, which nobody reads.
class DiscardLog : public Log {
public:
    void Line(const std::string&) override {}
};

// A started game for self-play on `map` (which must outlive it): memory preferences, the script
// clock (still during turns), the scripted ad service; the menu closed for `selectedID`.
struct SelfPlayGame {
    SelfPlayGame(const MapData& map, uint64_t seed, int32_t selectedID);
    GameScript& g() { return *game->game; }

    MemoryPreferenceStore prefs;
    DiscardLog log;
    ScriptClock clock;
    RecordingAudioPlayer audio;
    ScriptedAdService ads;
    std::unique_ptr<Game> game;
};

}  // namespace conquest
