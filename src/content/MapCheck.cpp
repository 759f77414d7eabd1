// The map checks: counts and nation ranges, where the nations lie, the adjacency table (range,
// order, symmetry, row sizes, connectivity), outlines at both detail levels (label anchors
// inside, areas agreeing, no two regions covering the same ground), contour objects.
#include "content/MapCheck.h"

#include "content/MapStructure.h"

#include "content/MapGeoCheck.h"
#include "content/MapPlaceCheck.h"
#include "content/MapTroopCheck.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdint>

#include "content/RegionHit.h"
#include "platform/Math.h"
#include "world/Nations.h"

namespace conquest {

namespace {

// Runs every check on a loaded map and gathers the failures as text lines. CheckMap drives it all:
// it tests the map's structure first, then the adjacency rows, then each region's outlines, label
// and box. What those steps find decides whether the costlier checks run, since overlap sampling,
// geography, troop rectangles and places read points and neighbours without testing them again.
// The helpers above it project longitude and latitude onto the map, measure outlines and rasterise
// them. Problems pile up in one shared list, and the map passes only if that list ends empty.
constexpr int kRegions = 832;
// The counts 832 and 160 are written out in CheckMap's messages, so a change to either constant
// means editing that text too.
constexpr int kNations = kNationRowCount;
// Upper limit on one region's neighbours; the lower limit of 2 is written directly in CheckMap.
constexpr size_t kMaxRow = 14;
constexpr double kAreaTolerance = 0.05;
constexpr double kRasterStep = 4.0;  // map units between overlap samples
// At two bytes a sample the owner grid stays within 128 MB.
constexpr double kMaxRasterSamples = 64e6;  // five times the world's, small enough to allocate

// A point well inside some nations' land (longitude, latitude), placed by the map's
// projection: Miller cylindrical, the map's width for 360 degrees from 169 degrees west,
// y = 0 at 60 degrees south.
struct Anchor {
    // Index into kNationRows, whose firstRegion gives the range the anchor must fall in.
    int nation;
    double lon, lat;
};
// A nation may have several anchors, as 34 and 83 do, to test lands far apart. Nations without an
// entry get no position test here.
const Anchor kAnchors[] = {
    {0, -8.0, 39.5},    {1, -3.7, 40.0},    {2, 2.5, 46.5},     {3, 12.5, 42.8},   {7, -1.5, 52.5},
    {10, 10.4, 51.0},   {15, 19.4, 52.1},   {29, 31.2, 49.0},   {34, 45.0, 58.0},  {34, 100.0, 62.0},
    {35, 26.0, 67.5},   {36, 15.0, 62.5},   {37, 9.5, 61.0},    {41, 35.0, 39.0},  {44, 54.0, 32.5},
    {49, 45.0, 24.0},   {55, 67.0, 48.0},   {62, 103.0, 46.5},  {63, 103.0, 35.0}, {66, 79.0, 22.0},
    {69, 138.5, 36.5},  {77, 113.9, -1.5},  {79, 121.0, 16.5},  {80, 80.7, 7.8},   {81, -42.0, 72.0},
    {9, -18.5, 64.8},   {82, -100.0, 56.0}, {83, -98.0, 39.0},  {83, -150.0, 64.0}, {84, -102.0, 24.0},
    {92, -79.5, 22.0},  {96, -73.0, 4.0},   {98, -50.0, -10.0}, {102, -75.0, -10.0}, {106, -65.0, -35.0},
    {108, -70.8, -30.0}, {109, 134.0, -25.0}, {110, 171.5, -43.5}, {111, 30.0, 26.0}, {115, 3.0, 28.0},
    {132, 8.0, 9.5},    {137, 39.5, 8.5},   {140, 38.0, 0.5},   {142, 23.0, -3.0}, {156, 24.0, -30.0},
    {159, 46.7, -19.5},
};

// Takes degrees and returns the projected height in radians of the globe, before scaling to map
// units. The equator gives 0 and southern latitudes are negative.
double MillerY(double lat) {
    const double kPi = 3.14159265358979323846;
    return 1.25 * std::log(std::tan(kPi / 4 + 0.4 * lat * kPi / 180));
}

// Turns degrees into map units, with one scale for both axes: the width stands for 2 pi radians.
// On the equator, MillerY(-60) is about -1.197, so y comes to 1.197 / 6.283, or 0.19 of the width.
void Project(double width, double lon, double lat, double& x, double& y) {
    const double kPi = 3.14159265358979323846;
    double l = lon + 169.0;
    // Longitudes west of the map's left edge wrap to its right end: -175 gives -6, then 354, close
    // to the full width.
    if (l < 0) l += 360;
    x = l / 360.0 * width;
    y = (MillerY(lat) - MillerY(-60.0)) * width / (2 * kPi);
}


// Shoelace sum over all rings, each closed from its last point back to its first.
// Counter-clockwise rings add and clockwise holes subtract, so the result is the land area without
// its holes.
double SignedArea(const MapOutline& o) {
    double s = 0;
    // Written as k + 1 < size because size() - 1 would wrap round to a huge number on an empty
    // ringStart.
    for (size_t k = 0; k + 1 < o.ringStart.size(); ++k) {
        uint32_t b = o.ringStart[k], e = o.ringStart[k + 1];
        for (uint32_t i = b; i < e; ++i) {
            const MapPoint& p = o.points[i];
            const MapPoint& q = o.points[i + 1 < e ? i + 1 : b];
            // Widened to double before multiplying: the two products are large and nearly equal,
            // and their difference would lose its digits in float.
            s += double(p.x) * q.y - double(q.x) * p.y;
        }
    }
    return s * 0.5;
}

// Tells whether an outline has at least one ring, three or more points in each, and an end marker
// that matches the point count. CheckMap relies on it before reading points[0].
bool WellFormed(const MapOutline& o) {
    // The size test must come first, as back() on an empty vector is undefined.
    if (o.ringStart.size() < 2 || o.ringStart.back() != o.points.size()) return false;
    for (size_t k = 0; k + 1 < o.ringStart.size(); ++k)
        if (o.ringStart[k + 1] < o.ringStart[k] + 3) return false;
    return true;
}

// One problem line, formatted as printf does; the compiler checks the arguments against the format.
__attribute__((format(printf, 2, 3))) void Problem(std::vector<std::string>& problems, const char* fmt, ...) {
    // Longer messages are cut at 239 characters, not overrun.
    char buf[240];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    problems.push_back(buf);
}

// Fills each outline on a grid of sample points (their centres) and reports samples that two
// regions, or a region and the neutral land, both cover.
void CheckOverlaps(const MapData& map, int level, std::vector<std::string>& problems) {
    const double colsD = std::ceil(map.boundsWidth / kRasterStep) + 1, rowsD = std::ceil(map.boundsHeight / kRasterStep) + 1;
    // Tested in double, before the casts to int below, which could overflow. The negated form also
    // refuses NaN, since every comparison with NaN is false.
    if (!(colsD >= 1 && rowsD >= 1 && colsD * rowsD <= kMaxRasterSamples)) {
        problems.push_back(std::string(level == DetailLow ? "low" : "high") + " detail: map bounds too large to sample");
        return;
    }
    const int cols = int(colsD), rows = int(rowsD);
    double x0 = map.boundsCenterX - map.boundsWidth * 0.5, y0 = map.boundsCenterY - map.boundsHeight * 0.5;
    // 0xFFFF marks a sample nobody has claimed yet, so no region index may reach that value.
    std::vector<uint16_t> owner(size_t(cols) * size_t(rows), 0xFFFF);
    size_t overlaps = 0;
    int firstA = -1, firstB = -1;
    std::vector<double> xs;
    // Runs one step past the last region: that extra index stands for the neutral land, in the
    // grid and in the message.
    for (size_t r = 0; r <= map.regions.size(); ++r) {
        const MapOutline& o = r < map.regions.size() ? map.regions[r].outline[level] : map.neutral[level];
        if (o.points.empty()) continue;
        float minY = o.points[0].y, maxY = minY;
        for (const MapPoint& p : o.points) {
            minY = p.y < minY ? p.y : minY;
            maxY = p.y > maxY ? p.y : maxY;
        }
        // The first and last rows whose centre line lies within the outline's height. An outline
        // starting 10 units above y0 gives 10 / 4 - 0.5 = 2, and row 2 has its centre at exactly
        // 10.
        int rowA = RealToInt(std::ceil((minY - y0) / kRasterStep - 0.5)), rowB = RealToInt(std::floor((maxY - y0) / kRasterStep - 0.5));
        for (int row = rowA < 0 ? 0 : rowA; row <= rowB && row < rows; ++row) {
            double y = y0 + (row + 0.5) * kRasterStep;
            xs.clear();
            // Collects where the outline's edges cross this row. The order depends on the edges,
            // hence the sort that follows.
            ForEachCrossing(o, y, [&xs](double xi) { xs.push_back(xi); });
            for (size_t i = 1; i < xs.size(); ++i)  // insertion sort: rows cross few edges
                for (size_t j = i; j > 0 && xs[j - 1] > xs[j]; --j) {
                    double t = xs[j];
                    xs[j] = xs[j - 1];
                    xs[j - 1] = t;
                }
            // Even-odd filling: once sorted, the crossings pair up as entry and exit, and the gap
            // between two pairs is a hole or open space.
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                // Samples x with xs[i] <= x < xs[i + 1] are inside (the crossing rule above).
                int c0 = RealToInt(std::ceil((xs[i] - x0) / kRasterStep - 0.5));
                // The right end is left out, so a sample exactly on a shared border belongs to one
                // side only. With x0 = 0, a span from 2 to 10 takes columns 0 and 1 (centres 2 and
                // 6), and the centre at 10 goes to the next region.
                int c1 = RealToInt(std::ceil((xs[i + 1] - x0) / kRasterStep - 0.5) - 1);
                for (int c = c0 < 0 ? 0 : c0; c <= c1 && c < cols; ++c) {
                    uint16_t& cell = owner[size_t(row) * size_t(cols) + size_t(c)];
                    if (cell != 0xFFFF && cell != uint16_t(r)) {
                        // Only the first clash is kept by name; the rest are just counted, so one
                        // bad border gives one line and not thousands.
                        if (overlaps++ == 0) {
                            firstA = cell;
                            firstB = int(r);
                        }
                    }
                    // The later region takes the sample over, so a third one is compared with the
                    // second, and its clash is counted as well.
                    cell = uint16_t(r);
                }
            }
        }
    }
    if (overlaps > 0) {
        char buf[200];
        std::snprintf(buf, sizeof buf, "%s detail: %zu samples covered twice (first: regions %d and %d; %d is neutral land)",
                      level == DetailLow ? "low" : "high", overlaps, firstA, firstB, int(map.regions.size()));
        problems.push_back(buf);
    }
}

}  // namespace

bool CheckMap(const MapData& map, std::string& summary, std::vector<std::string>& problems) {
    problems.clear();
    // What the game needs before it may use the map, caps included: past them the costly checks
    // below (overlaps, geography, troop rectangles) are skipped, so a map made huge fails in a moment.
    std::string structureError;
    const bool structured = CheckMapStructure(map, structureError);
    // Pushed before anything else, since the pass near the end drops later lines equal to
    // problems[0].
    if (!structured) problems.push_back(structureError);
    const int n = int(map.regions.size());
    if (n != kRegions) Problem(problems, "%d regions, the nation table needs 832", n);
    if (int(map.nations.size()) != kNations) Problem(problems, "%d nations, the nation table has 160", int(map.nations.size()));
    if (map.boundsWidth <= 0 || map.boundsHeight <= 0) Problem(problems, "empty map bounds");

    // Adjacency rows.
    size_t borderLinks = 0, seaLinks = 0, largestRow = 0;
    // Cleared by any entry that is out of range or names its own row. The flood fill below, the
    // geography and the places run only while it holds.
    bool rowsInRange = true;
    for (int r = 0; r < n; ++r) {
        const MapRegion& g = map.regions[size_t(r)];
        size_t len = g.neighbours.size();
        largestRow = len > largestRow ? len : largestRow;
        if (len < 2 || len > kMaxRow) Problem(problems, "row %d has %d entries (2 to %d allowed)", r, int(len), int(kMaxRow));
        if (g.seaLink.size() != len) Problem(problems, "row %d: sea flags do not match its entries", r);
        for (size_t k = 0; k < len; ++k) {
            int b = g.neighbours[k];
            if (b < 0 || b >= n || b == r) {
                Problem(problems, "row %d lists %d", r, b);
                rowsInRange = false;
                continue;
            }
            // Equal neighbours fail as well as falling ones, so this also catches duplicates.
            if (k > 0 && g.neighbours[k - 1] >= b) Problem(problems, "row %d is not ascending at %d", r, b);
            // An entry with no flag counts as a land link, which keeps the read in bounds when the
            // two lists differ in length.
            bool sea = k < g.seaLink.size() && g.seaLink[k];
            bool back = false, backSea = false;
            for (size_t j = 0; j < map.regions[size_t(b)].neighbours.size(); ++j)
                if (map.regions[size_t(b)].neighbours[j] == r) {
                    back = true;
                    backSea = j < map.regions[size_t(b)].seaLink.size() && map.regions[size_t(b)].seaLink[j];
                }
            if (!back) Problem(problems, "row %d lists %d, but row %d does not list it back", r, b, b);
            else if (sea != backSea) Problem(problems, "link %d-%d is a sea link on one side only", r, b);
            // Each link stands in both rows, so it is counted only from the lower-numbered one.
            if (r < b) (sea ? seaLinks : borderLinks)++;
        }
    }
    // Flood fill from region 0. It indexes by neighbour number without a test of its own, so it
    // needs rowsInRange.
    if (rowsInRange && n > 0) {
        std::vector<int> seen(size_t(n), 0), stack{0};
        seen[0] = 1;
        int reached = 1;
        while (!stack.empty()) {
            int r = stack.back();
            stack.pop_back();
            for (int b : map.regions[size_t(r)].neighbours)
                if (!seen[size_t(b)]) {
                    // Marked when pushed, not when popped, so a region met from several sides
                    // enters the stack once and reached stays exact.
                    seen[size_t(b)] = 1;
                    ++reached;
                    stack.push_back(b);
                }
        }
        if (reached != n) Problem(problems, "only %d of %d regions can be reached from region 0", reached, n);
    }

    // Outlines, rects, labels, areas.
    bool outlinesOk = true;
    for (int r = 0; r < n; ++r) {
        const MapRegion& g = map.regions[size_t(r)];
        if (g.name.empty()) Problem(problems, "region %d has no name", r);
        if (!WellFormed(g.outline[DetailLow]) || !WellFormed(g.outline[DetailHigh])) {
            Problem(problems, "region %d has a malformed or empty outline", r);
            // One bad outline turns off the overlap, geography, troop and place checks for the
            // whole map, while the other regions still get their own tests.
            outlinesOk = false;
            continue;
        }
        // Bounding box of the high-detail outline, started from its first point; WellFormed has
        // ensured there is one.
        float x0 = g.outline[DetailHigh].points[0].x, x1 = x0, y0 = g.outline[DetailHigh].points[0].y, y1 = y0;
        for (const MapPoint& p : g.outline[DetailHigh].points) {
            x0 = p.x < x0 ? p.x : x0;
            x1 = p.x > x1 ? p.x : x1;
            y0 = p.y < y0 ? p.y : y0;
            y1 = p.y > y1 ? p.y : y1;
        }
        if (x0 < 0 || y0 < 0) Problem(problems, "region %d has negative coordinates", r);
        // Centre and size may each be off by half a map unit, which leaves room for float
        // rounding.
        if (std::fabs((x0 + x1) * 0.5f - g.centerX) > 0.5f || std::fabs((y0 + y1) * 0.5f - g.centerY) > 0.5f ||
            std::fabs((x1 - x0) - g.width) > 0.5f || std::fabs((y1 - y0) - g.height) > 0.5f)
            Problem(problems, "region %d: rect is not its outline's bounding box", r);
        // The anchor has to lie inside both outlines, because the simpler one may cut a corner
        // that the finer one keeps.
        for (int level = 0; level < 2; ++level)
            if (!OutlineContains(g.outline[level], g.labelX, g.labelY))
                Problem(problems, "region %d: label anchor outside its %s outline", r, level == DetailLow ? "low" : "high");
        double low = SignedArea(g.outline[DetailLow]), high = SignedArea(g.outline[DetailHigh]);
        // The else branches divide by the high area, so zero or less is reported here first. With
        // high 1000 and low 940 the gap of 60 exceeds the 50 allowed and is told as 6.0%.
        if (high <= 0) Problem(problems, "region %d: high-detail area %.0f is not positive", r, high);
        else if (std::fabs(low - high) > kAreaTolerance * high)
            Problem(problems, "region %d: low and high detail areas differ by %.1f%%", r, 100 * std::fabs(low - high) / high);
    }
    if (outlinesOk && structured) {
        CheckOverlaps(map, DetailLow, problems);
        CheckOverlaps(map, DetailHigh, problems);
    }

    // Nations: ranges, where they lie, contour objects framing them.
    if (n == kRegions && int(map.nations.size()) == kNations) {
        for (const Anchor& a : kAnchors) {
            double x, y;
            Project(map.boundsWidth, a.lon, a.lat, x, y);
            // The range is half open: it ends where the next nation's begins, and the last
            // nation's ends at kRegions.
            int first = kNationRows[a.nation].firstRegion, last = a.nation + 1 < kNations ? kNationRows[a.nation + 1].firstRegion : kRegions;
            // Stays -1 when the point lies in no region, which then fails the range test and is
            // reported as region -1.
            int holder = -1;
            for (int r = 0; r < n && holder < 0; ++r)
                if (OutlineContains(map.regions[size_t(r)].outline[DetailHigh], x, y)) holder = r;
            if (holder < first || holder >= last)
                Problem(problems, "nation %d's land holds region %d, outside its range", a.nation, holder);
        }
        for (int i = 0; i < kNations; ++i) {
            const MapNation& c = map.nations[size_t(i)];
            int first = kNationRows[i].firstRegion, last = i + 1 < kNations ? kNationRows[i + 1].firstRegion : kRegions;
            // The focus move's view: orthographic size 1.5 x width, at a 4:3 aspect or wider.
            double halfH = 1.5 * c.width, halfW = halfH * 4.0 / 3.0;
            for (int r = first; r < last; ++r) {
                const MapRegion& g = map.regions[size_t(r)];
                // The region's whole box must fit the view, not just its centre. A contour 100
                // wide shows 150 units up and down and 200 to each side.
                if (g.centerX - g.width * 0.5 < c.x - halfW || g.centerX + g.width * 0.5 > c.x + halfW ||
                    g.centerY - g.height * 0.5 < c.y - halfH || g.centerY + g.height * 0.5 > c.y + halfH)
                    Problem(problems, "nation %d's contour does not frame its region %d", i, r);
            }
        }
    }

    // If the check is skipped, the summary still prints these figures as they were constructed, so
    // zeros there do not show that it ran.
    MapGeoFigures geo;
    // Its segment grid spans the bounds: bounds the overlap raster refused are too large for it too.
    const bool boundsSampled = map.boundsWidth > 0 && map.boundsHeight > 0 &&
                               (double(map.boundsWidth) / kRasterStep + 2) * (double(map.boundsHeight) / kRasterStep + 2) <= kMaxRasterSamples;
    if (outlinesOk && rowsInRange && boundsSampled && structured) {
        std::vector<int> first;
        // CheckGeography takes only the first region of each nation, in table order, and works out
        // where each range ends from the next entry.
        for (const NationRow& row : kNationRows) first.push_back(row.firstRegion);
        CheckGeography(map, first, problems, geo);
    }

    TroopRectFigures troops;
    if (outlinesOk && structured) CheckTroopRects(map, problems, troops);

    MapPlaceFigures places;
    if (outlinesOk && rowsInRange && structured) {
        std::vector<int> first;
        for (const NationRow& row : kNationRows) first.push_back(row.firstRegion);
        CheckPlaces(map, first, problems, places);
    }
    // The structure's count faults are the ones checked above too: named once.
    for (size_t i = 1; i < problems.size(); ++i)
        if (problems[i] == problems[0]) problems.erase(problems.begin() + long(i--));

    char buf[600];
    std::snprintf(buf, sizeof buf,
                  "regions %d, nations %d, border links %zu, sea links %zu, largest row %zu\n"
                  "pieces cut off %d, stray pieces %d, far islands %d, links through pieces %d, sea links over land %d, "
                  "sea links too long %d (longest %.0f km), drawn borders missing %d, land links undrawn %d, bad names %d, "
                  "regions under %.0f px %d (smallest %.1f px; %d under 20 px)",
                  n, int(map.nations.size()), borderLinks, seaLinks, largestRow, geo.piecesCutOff, geo.strayPieces,
                  geo.farIslands, geo.linksThroughPieces, geo.seaOverLand, geo.seaTooLong, geo.longestSeaKm,
                  geo.missingBorders, geo.landLinksUndrawn, geo.badNames, kMinTapPx, geo.tooSmall, geo.smallestTapPx,
                  geo.under20Px);
    // Copied out before buf is filled again for the second part.
    summary = buf;
    std::snprintf(buf, sizeof buf,
                  "\nnamed for a capital or a city of over a million %d of the %d regions holding one (%zu by the known-names "
                  "table), misnamed %d, places misplaced %d; longest sea link %.0f km (%d-%d), sea links along a third coast %d "
                  "(%d told: a row's second entry), over %.0f km needlessly %d; lakes with land on them %d of %d; land of no "
                  "region %d pieces, %.0f km2",
                  places.placeRegions - places.misnamed, places.placeRegions, places.byTable.size(), places.misnamed,
                  places.misplaced, geo.longestSeaKm, geo.longestSea.first, geo.longestSea.second, geo.seaHugging,
                  geo.seaHuggingNeeded, kLongSeaKm, geo.seaNeedless, places.landInLakes, places.lakes, places.neutralPieces,
                  places.neutralKm2);
    summary += buf;
    if (!places.byTable.empty()) {
        summary += "\nnamed by the known-names table:";
        for (size_t i = 0; i < places.byTable.size(); ++i) summary += (i ? ", " : " ") + places.byTable[i];
    }
    summary += "\ntroop rectangles over " + std::to_string(int(kMaxTroopRectRatio)) + "x their main body " +
               std::to_string(troops.tooLarge) + ", misplaced " + std::to_string(troops.misplaced) +
               " (largest: " + DescribeWorstTroopRects(map, troops) + ")";
    // The figures in the summary do not affect the result; only reported problems do.
    return problems.empty();
}

}  // namespace conquest
