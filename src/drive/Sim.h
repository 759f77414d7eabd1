// Self-play: a game of its own with the driven services, one played turn, a fingerprint of the
// whole game state, and the checks the soak makes after every turn. No clock or file of a host:
// `conquest sim`, `conquest soak` and the page's turn benchmark time the turns themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/MapData.h"
#include "drive/Script.h"
#include "platform/Preferences.h"
#include "shell/Game.h"
#include "world/GameScript.h"

namespace conquest {

// A new game for `selectedID` with the menu closed, so that Next Turn runs.
void BeginSelfPlay(GameScript& g, int32_t selectedID);

// One turn: the end-of-turn sequence with the player idle, or the self-play turn of the
// after-frame step (`autoTurn`). The game-over menu is never opened, so the world plays on.
void PlayTurn(GameScript& g, bool autoTurn);

// The soak's empire start: `empire` takes the first 500 regions that are not the player's, so the
// empire rules play from the first turn.
void SeedEmpire(GameScript& g, Color empire);

// FNV-1a over everything a turn changes: tints, armies, flags, per-nation numbers, alliances,
// empire, difficulty and the generator. Finer than the board's StateHash (shell/StateHash.h),
// which covers owners and troops only.
uint64_t FullStateHash(const GameScript& g);

// Empty when the soak's invariants hold: every tint a nation's colour, no negative army,
// military power in [1, 100], militarism in [floor, max(RegN, 100 x floor)], indexes in step.
std::string CheckInvariants(const GameScript& g);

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
