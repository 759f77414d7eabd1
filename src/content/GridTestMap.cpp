// A stand-in map for tests: 832 squares on a 32 x 26 grid, 4-neighbour rows, never shipped.
#include "content/MapData.h"
#include "world/Nations.h"

namespace conquest {

MapData MakeGridTestMap() {
    constexpr int kCols = 32, kRows = 26;
    constexpr float kCell = 400;
    MapData m;
    m.boundsWidth = kCols * kCell;
    m.boundsHeight = kRows * kCell;
    m.boundsCenterX = m.boundsWidth / 2;
    m.boundsCenterY = m.boundsHeight / 2;
    m.regions.resize(kCols * kRows);
    for (int r = 0; r < kCols * kRows; ++r) {
        int col = r % kCols, row = r / kCols;
        MapRegion& g = m.regions[size_t(r)];
        g.name = "Cell " + std::to_string(r);
        g.width = g.height = kCell;
        g.centerX = col * kCell + kCell / 2;
        g.centerY = m.boundsHeight - (row * kCell + kCell / 2);  // row 0 at the top
        g.labelX = g.centerX;
        g.labelY = g.centerY;
        if (row > 0) g.neighbours.push_back(r - kCols);
        if (col > 0) g.neighbours.push_back(r - 1);
        if (col + 1 < kCols) g.neighbours.push_back(r + 1);
        if (row + 1 < kRows) g.neighbours.push_back(r + kCols);
        float x0 = g.centerX - kCell / 2, x1 = g.centerX + kCell / 2;
        float y0 = g.centerY - kCell / 2, y1 = g.centerY + kCell / 2;
        g.troopX0 = x0, g.troopY0 = y0, g.troopX1 = x1, g.troopY1 = y1;
        for (MapOutline& o : g.outline) {
            o.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            o.ringStart = {0, 4};
        }
    }
    // Nations as in the nation table's ranges; contours at the centre of their first region.
    m.nations.resize(size_t(kNationRowCount));
    for (int i = 0; i < kNationRowCount; ++i) {
        const MapRegion& first = m.regions[size_t(kNationRows[i].firstRegion)];
        m.nations[size_t(i)] = {first.centerX, first.centerY, kCell};
    }
    return m;
}

}  // namespace conquest
