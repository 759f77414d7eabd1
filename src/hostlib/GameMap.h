// The native hosts' map: content/world.map (or a path, or $CONQUEST_MAP), read and checked.
#pragma once

#include <string>

#include "content/MapData.h"

namespace conquest {

// The game's map: content/world.map (or `path`); the generated grid stand-in only when no baked
// asset exists yet. False with a message when an asset exists but cannot be read.
bool LoadGameMap(MapData& out, std::string& error, const std::string& path = "", bool* usedStandIn = nullptr);
// LoadGameMap, then the map checks on a baked map: the exit status for the host, 0 when the map
// is ready, 1 when it cannot be read, 2 when the checks refuse it (every problem in `error`).
int LoadCheckedMap(MapData& out, std::string& error, const std::string& path = "", bool* usedStandIn = nullptr);
std::string DefaultMapPath();
// The folder of the committed content (map, audio): $CONQUEST_CONTENT, else the source tree's.
std::string ContentDir();

}  // namespace conquest
