// Cells of a nation's land (one per subdivision or seed group) and their merging into regions.
#pragma once

#include "mapgen.h"

namespace mapgen {

struct Cell {
    Geom shape;
    double area = 0;
    std::map<std::string, double> names;  // subdivision name -> area inside this cell
    std::string code;                     // the subdivision's code: pieces of one code belong together
    std::vector<std::pair<double, double>> seeds;  // label points; empty for outlined subdivisions
    // The place a region grows around (the capital, a large city), if the cell holds one: its
    // importance and where it lies. Two such cells merge only when nothing else can.
    double anchor = 0;
    double anchorX = 0, anchorY = 0;
    int unit = -1;  // the land of the nation's own it lies in, where the nation joins several
};

// Merges a nation's cells into exactly `need` regions. Cells are first cut into their
// connected pieces; a piece without its cell's seed joins the piece it shares the longest border
// with; then pieces merge only across shared land, and water is crossed only by a node without
// land neighbours joining the nearest node it can reach over water. `land` is every nation's and
// the neutral land, to tell water from land. Notes on what it did go to `log`.
// A small exclave that reaches no other node over water (Llivia, the Fergana enclaves) is left out
// and goes to `dropped`, drawn as land of no region.
std::vector<Cell> MergeIntoRegions(std::vector<Cell> cells, int need, const GEOSPreparedGeometry* land,
                                   const std::string& nation, std::vector<Geom>& dropped, std::string& log);

double DistanceKm(const GEOSGeometry* a, const GEOSGeometry* b);
// True when the shortest line between a and b, less its ends, touches no `land`.
bool OverWater(const GEOSGeometry* a, const GEOSGeometry* b, const GEOSPreparedGeometry* land);

}  // namespace mapgen
