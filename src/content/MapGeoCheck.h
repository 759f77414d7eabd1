// Checks that a map is true to its geography: whole regions, links that match the drawn
// outlines, sea links over water, real names, regions large enough to tap.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/MapData.h"

namespace conquest {

// Each region is one body: its largest ring, plus pieces on the same land no farther than
// kStraitKm across water alone (two halves of a province split by a strait), plus islands no
// farther than kIslandKm from the rest of it, on land that no other region of its nation holds.
constexpr double kStraitKm = 30;
constexpr double kIslandKm = 400;
// A sea link spans at most this much water (the widest crossings join New Zealand's islands to
// Australia).
constexpr double kMaxSeaKm = 1900;
// A sea link over this joins only what no shorter crossings join.
constexpr double kLongSeaKm = 900;
// At the closest zoom (orthographic size 1000, a view 2000 map units high) on an 800 px tall
// screen, a region's largest inscribed circle is at least this many pixels across.
constexpr double kClosestZoomPxPerUnit = 800.0 / 2000.0;
constexpr double kMinTapPx = 8;

struct MapGeoFigures {
    int piecesCutOff = 0;       // pieces on their region's own land, apart from its body
    int strayPieces = 0;        // pieces on land another region of the nation holds
    int farIslands = 0;         // islands farther than kIslandKm from the rest of their region
    int linksThroughPieces = 0; // land links whose whole border lies on such pieces
    int seaOverLand = 0;        // sea links whose shortest crossing touches other land
    int seaTooLong = 0;
    int seaHugging = 0;         // sea links along a third region's coast
    int seaHuggingNeeded = 0;   // told, not a fault: such a link that is its row's second entry
    int seaNeedless = 0;        // over kLongSeaKm where shorter crossings join the two
    int missingBorders = 0;     // drawn borders not in the table as land links
    int landLinksUndrawn = 0;   // land links in the table without a drawn border
    int badNames = 0;           // empty, code-like or repeated within a nation
    int tooSmall = 0;
    int under20Px = 0;          // told, not a fault: small nations' only regions among them
    double longestSeaKm = 0;
    std::pair<int, int> longestSea{-1, -1};
    double smallestTapPx = 0;
};

// `firstRegion` gives each nation's first region (nation i holds firstRegion[i] up to the next
// entry, the last up to the map's last region). Problems get one line each.
void CheckGeography(const MapData& map, const std::vector<int>& firstRegion, std::vector<std::string>& problems,
                    MapGeoFigures& figures);

// Ground distance (km) of the map line from a to b on a map `mapWidth` units wide for 360
// degrees (Miller cylindrical, y = 0 at 60 degrees south), each axis at its own scale.
double MapKmBetween(double mapWidth, double ax, double ay, double bx, double by);

// True when a region name reads as a code: digits, brackets, underscores, runs of capitals.
bool NameLooksLikeCode(const std::string& name);

}  // namespace conquest
