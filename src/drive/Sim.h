// Self-play helpers of every host: one played turn, a fingerprint of the whole game state, and
// the checks the soak makes after every turn (a game to play them on: SelfPlayGame.h).
#pragma once

#include <cstdint>
#include <string>

#include "drive/SelfPlayGame.h"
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

// Empty when the soak's invariants hold: every tint a nation's colour, a tower on exactly the
// strongholds, the derived indexes in step, and every number a save holds within the loader's
// ranges (world/SavedNumbers.h).
// `duringPlay`: the game as the player sees it between turns, where a selection's targets show the
// target colour over their holder's (kept in RegOrigColor), which then must be a nation's.
std::string CheckInvariants(const GameScript& g, bool duringPlay = false);

}  // namespace conquest
