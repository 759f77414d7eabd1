// What the game's code needs of a map before it may use it, short of the geography: the counts
// the nation table fixes, rows of neighbours in range, bounds, names that are text, and caps on how
// much a map may hold, so that a map made to be large is refused in a moment instead of being
// checked (or drawn) for minutes. The page runs this before start-up; every native host runs it as
// the first of the map checks.
#pragma once

#include <cstddef>
#include <string>

#include "content/MapData.h"

namespace conquest {

inline constexpr size_t kMapRegionCount = 832;      // the nation table's regions
inline constexpr size_t kMapMaxRow = 14;            // neighbours of one region
inline constexpr size_t kMapMaxNameBytes = 64;      // a region's name, UTF-8
// Points of all outlines at one detail level (the neutral land's included), and of one ring. The
// baked world holds about a sixth of the first and a fifteenth of the second (MapStructureTest).
inline constexpr size_t kMapMaxLevelPoints = 500'000;
inline constexpr size_t kMapMaxRingPoints = 20'000;

// True when the game may use the map; otherwise `error` names the first fault found.
bool CheckMapStructure(const MapData& map, std::string& error);

// Valid UTF-8 with no control bytes (NUL, C0, DEL, C1) and no byte-order mark or noncharacter.
bool IsPrintableUtf8(const std::string& text);

}  // namespace conquest
