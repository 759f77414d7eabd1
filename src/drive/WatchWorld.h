// Watching the world play on without the player: a copy of a game's world that plays its turns
// with the player idle (as `conquest sim` does), so the game itself keeps its end.
#pragma once

#include <cstdint>
#include <memory>

#include "drive/SelfPlayGame.h"

namespace conquest {

// Makes `to` the same world as `from`: holders, armies, strongholds, nations, alliances, empire,
// difficulty, the generator and the record with its history. Both then play the same turns.
void CopyWorld(const GameScript& from, GameScript& to);

// A world that plays on by itself: a copy of a game (Keep watching) or a seeded world of its own
// (Watch the world). Its history continues the copied game's, turn for turn.
class WorldWatch {
public:
    // A copy of `game`'s world, on `map` (the game's).
    WorldWatch(const MapData& map, const GameScript& game);
    // A new world from `seed` with the player's nation `selectedID` idle (0 draws one).
    WorldWatch(const MapData& map, uint64_t seed, int32_t selectedID);
    void Play(int32_t turns);
    GameScript& g() { return self_.g(); }
    const WorldHistory& History() { return self_.g().history; }

private:
    SelfPlayGame self_;
};

}  // namespace conquest
