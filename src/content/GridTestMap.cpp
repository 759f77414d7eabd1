// A stand-in map for tests: 832 squares on a 32 x 26 grid, 4-neighbour rows, never shipped.
#include "content/MapData.h"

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
        for (MapOutline& o : g.outline) {
            o.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            o.ringStart = {0, 4};
        }
    }
    // Nations as in the nation table's ranges; contours at the centre of their first region.
    static const int kFirst[160] = {
        0,   9,   25,  39,  49,  51,  52,  53,  63,  66,  69,  80,  82,  85,  88,  89,  104, 109, 114, 116,
        118, 121, 122, 123, 126, 128, 136, 143, 150, 151, 167, 173, 175, 177, 179, 202, 206, 216, 220, 221,
        223, 226, 235, 240, 246, 253, 254, 256, 257, 260, 269, 270, 271, 272, 275, 279, 290, 293, 300, 304,
        308, 313, 319, 325, 343, 346, 347, 363, 366, 369, 375, 379, 382, 386, 388, 391, 395, 399, 409, 412,
        415, 416, 420, 431, 480, 491, 493, 494, 495, 497, 500, 502, 504, 507, 509, 511, 512, 525, 532, 544,
        547, 549, 550, 557, 560, 565, 570, 582, 585, 592, 599, 601, 609, 615, 622, 627, 635, 640, 645, 653,
        661, 666, 671, 675, 678, 680, 685, 687, 690, 695, 698, 700, 703, 711, 717, 722, 727, 730, 737, 738,
        743, 749, 752, 762, 763, 767, 771, 772, 773, 779, 786, 791, 794, 802, 806, 811, 817, 825, 826, 827};
    m.nations.resize(160);
    for (int i = 0; i < 160; ++i) {
        const MapRegion& first = m.regions[size_t(kFirst[i])];
        m.nations[size_t(i)] = {first.centerX, first.centerY, kCell};
    }
    return m;
}

}  // namespace conquest
