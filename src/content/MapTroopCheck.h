// Checks each region's troop rectangle (the one start-up troops follow) against its main body.
#pragma once

#include <string>
#include <vector>

#include "content/MapData.h"

namespace conquest {

// A troop rectangle holds the main body (the largest ring) and the islands near it, so it is at
// most this many times the main body's own rectangle: a far island chain would inflate troops.
constexpr double kMaxTroopRectRatio = 5;

struct TroopRectFigures {
    int tooLarge = 0;  // troop rectangles over kMaxTroopRectRatio x their main body's (maps that have them)
    int misplaced = 0; // outside the image rect, or not holding the main body
    struct Worst {
        int region = -1;
        double ratio = 0;
    };
    std::vector<Worst> worst;  // the three largest ratios, largest first
};

void CheckTroopRects(const MapData& map, std::vector<std::string>& problems, TroopRectFigures& figures);

// "4.3x (413 Negros Oriental), 3.5x (133 Western Greece), ..." for the check's summary.
std::string DescribeWorstTroopRects(const MapData& map, const TroopRectFigures& figures);

}  // namespace conquest
