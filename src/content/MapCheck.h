// Checks a loaded map against what the game's rules and tables need of it.
#pragma once

#include <string>
#include <vector>

#include "content/MapData.h"

namespace conquest {

// True when the map passes every check. `summary` gets one line (regions, nations, border
// links, sea links, largest row); `problems` gets one line per failure found.
bool CheckMap(const MapData& map, std::string& summary, std::vector<std::string>& problems);

}  // namespace conquest
