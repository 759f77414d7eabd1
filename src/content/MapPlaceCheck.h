// Checks that a map is true to the places players know: a region holding a nation's capital or a
// city of over a million is named for that city or its subdivision (or as the known-names table
// calls them), and the great lakes are water at both detail levels.
#pragma once

#include <string>
#include <vector>

#include "content/MapData.h"

namespace conquest {

struct MapPlaceFigures {
    int placeRegions = 0;   // regions holding a capital or a city of over a million (the map's places)
    int namedByPlace = 0;   // of those, named for one of its places or the place's subdivision
    int misnamed = 0;       // named for neither: a fault
    int misplaced = 0;      // a place whose point lies in another region than the map says
    std::vector<std::string> byTable;  // told: "Kanto (Tokyo)", regions the table names
    int lakes = 0;          // lake points looked at
    int landInLakes = 0;    // samples of land (a region's or the neutral land) on a lake point
    int neutralPieces = 0;  // told: the land of no region, its rings at high detail
    double neutralKm2 = 0;
};

// `firstRegion` as for CheckGeography. Problems get one line each.
void CheckPlaces(const MapData& map, const std::vector<int>& firstRegion, std::vector<std::string>& problems,
                 MapPlaceFigures& figures);

// The lake points the check looks at: (name, longitude, latitude), each well inside its lake.
struct LakePoint {
    const char* name;
    double lon, lat;
};
extern const LakePoint kLakePoints[];
extern const int kLakePointCount;

}  // namespace conquest
