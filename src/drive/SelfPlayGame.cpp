/*
 * Builds a game on its own services, starts it, and only then closes the menu for the chosen
 * nation.
 */
#include "drive/SelfPlayGame.h"

#include "drive/Sim.h"

namespace conquest {

SelfPlayGame::SelfPlayGame(const MapData& map, uint64_t seed, int32_t selectedID) {
    GameOptions options;
    options.seed = seed;
    game = std::make_unique<Game>(map, HostServices{prefs, audio, ads, clock, log}, options);
    game->Start();
    BeginSelfPlay(g(), selectedID);
}

}  // namespace conquest
