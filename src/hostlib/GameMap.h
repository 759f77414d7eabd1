// The native hosts' map: content/world.map (or a path, or $CONQUEST_MAP), read and checked.
#pragma once

#include <string>

#include "content/MapData.h"

namespace conquest {

// The game's map: content/world.map (or `path`); the generated grid stand-in only when no baked
// asset exists yet. False with a message when an asset exists but cannot be read.
bool LoadGameMap(MapData& out, std::string& error, const std::string& path = "", bool* usedStandIn = nullptr);
// LoadGameMap, then the map checks on a baked map: the exit status for the host, 0 when the map
// is ready, 2 when it cannot be used (not a regular file, unreadable, damaged, or refused by the
// checks, every problem in `error`).
int LoadCheckedMap(MapData& out, std::string& error, const std::string& path = "", bool* usedStandIn = nullptr);
std::string DefaultMapPath();
// False with a message unless `path` is a regular file (checked before it is opened).
bool MapFileUsable(const std::string& path, std::string& error);
// The folder of the committed content (map, audio): $CONQUEST_CONTENT, else the source tree's.
std::string ContentDir();

}  // namespace conquest
