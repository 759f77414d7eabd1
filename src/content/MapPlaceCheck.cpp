// The place checks: each place the map was baked with lies in the region the map says, and that
// region carries the place's name, its subdivision's, or the table's for either; every lake point
// is water at both levels.
#include "content/MapPlaceCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "content/KnownNames.h"
#include "content/MapGeoCheck.h"
#include "content/RegionHit.h"
#include "world/Nations.h"

namespace conquest {

// Points well inside lakes at least as large as the smallest region (at 1:50m; Lake Chad there is
// smaller, so it stays land), longitude and latitude.
const LakePoint kLakePoints[] = {
    {"Lake Baikal", 109.02, 54.27},      {"Lake Ladoga", 31.38, 60.79},      {"Lake Onega", 35.50, 61.74},
    {"Vänern", 13.60, 59.03},            {"Vättern", 14.38, 58.22},          {"Lake Balkhash", 73.87, 45.72},
    {"Great Bear Lake", -120.92, 66.48}, {"Great Slave Lake", -114.17, 61.58}, {"Lake Winnipeg", -97.99, 52.81},
    {"Issyk-Kul", 77.31, 42.39},         {"Lago de Nicaragua", -85.43, 11.52}, {"Lake Turkana", 36.08, 3.70},
    {"Lake Victoria", 32.84, -0.91},     {"Lago Titicaca", -69.52, -15.73},  {"Lake Superior", -87.06, 47.72},
};
const int kLakePointCount = int(sizeof kLakePoints / sizeof kLakePoints[0]);

namespace {

// Where a longitude and latitude lie on a map `width` units wide: Miller cylindrical, cut at
// 169 degrees west, y = 0 at 60 degrees south.
void Project(double width, double lon, double lat, double& x, double& y) {
    const double kPi = 3.14159265358979323846;
    auto miller = [&](double d) { return 1.25 * std::log(std::tan(kPi / 4 + 0.4 * d * kPi / 180)); };
    double l = lon + 169.0;
    if (l < 0) l += 360;
    x = l / 360.0 * width;
    y = (miller(lat) - miller(-60.0)) * width / (2 * kPi);
}

// A place this close to its region's drawn outline is in it: the baker gives a place to a region
// of its own country within 25 km (a harbour on the sea's side of the coast, Jerusalem beside
// the West Bank) and measures before simplification (Bern on a border).
constexpr double kPlaceSlackKm = 25;

// Distance (km, at the east-west scale) from (x, y) to region r's high-detail outline.
double OutlineKm(const MapData& map, int32_t r, double x, double y) {
    const MapOutline& o = map.regions[size_t(r)].outline[DetailHigh];
    double best = 1e300;
    for (size_t k = 0; k + 1 < o.ringStart.size(); ++k)
        for (uint32_t i = o.ringStart[k]; i < o.ringStart[k + 1] && o.ringStart[k + 1] <= o.points.size(); ++i) {
            const MapPoint& a = o.points[i];
            const MapPoint& b = o.points[i + 1 < o.ringStart[k + 1] ? i + 1 : o.ringStart[k]];
            double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len2 = dx * dx + dy * dy;
            double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            best = std::min(best, std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)));
        }
    return best * MapKmBetween(map.boundsWidth, 0, y, 1, y);
}

}  // namespace

void CheckPlaces(const MapData& map, const std::vector<int>& firstRegion, std::vector<std::string>& problems,
                 MapPlaceFigures& fig) {
    fig = MapPlaceFigures{};
    const int n = int(map.regions.size());
    std::vector<int> nationOf(size_t(n), -1);
    for (size_t i = 0; i < firstRegion.size(); ++i) {
        int last = i + 1 < firstRegion.size() ? firstRegion[i + 1] : n;
        for (int r = firstRegion[i] < 0 ? 0 : firstRegion[i]; r < last && r < n; ++r) nationOf[size_t(r)] = int(i);
    }
    char buf[320];
    std::map<int, std::vector<const MapPlace*>> byRegion;
    for (const MapPlace& p : map.places) {
        if (p.region < 0 || p.region >= n) continue;
        byRegion[p.region].push_back(&p);
        int holder = RegionAt(map, p.x, p.y);
        if (holder >= 0 && holder != p.region && OutlineKm(map, p.region, p.x, p.y) > kPlaceSlackKm) {
            ++fig.misplaced;
            std::snprintf(buf, sizeof buf, "%s lies in region %d, the map's places say %d", p.name.c_str(), holder, p.region);
            problems.push_back(buf);
        }
    }
    for (const auto& [r, places] : byRegion) {
        ++fig.placeRegions;
        const std::string& name = map.regions[size_t(r)].name;
        const int nation = nationOf[size_t(r)];
        const std::string nationName = nation >= 0 && nation < kNationRowCount ? kNationRows[nation].name : "";
        bool alone = nation >= 0 && (r == 0 || nationOf[size_t(r - 1)] != nation) && (r + 1 == n || nationOf[size_t(r + 1)] != nation);
        bool named = alone;  // a nation's only region carries the nation's name
        const MapPlace* byKnown = nullptr;
        for (const MapPlace* p : places) {
            for (const std::string* given : {&p->name, &p->subdivision}) {
                if (given->empty()) continue;
                if (name == *given) named = true;
                else if (name == KnownRegionName(nationName, *given) && !byKnown) byKnown = p;
            }
        }
        if (named) {
            ++fig.namedByPlace;
        } else if (byKnown) {
            ++fig.namedByPlace;
            fig.byTable.push_back(name + " (" + byKnown->name + ")");
        } else {
            ++fig.misnamed;
            std::snprintf(buf, sizeof buf, "region %d \"%s\" holds %s (%s) but carries neither name", r, name.c_str(),
                          places.front()->name.c_str(), places.front()->subdivision.c_str());
            problems.push_back(buf);
        }
    }

    if (!(map.boundsWidth > 0 && map.boundsWidth < 1e7)) return;
    // The land of no region, told: its pieces and their area.
    const MapOutline& free = map.neutral[DetailHigh];
    for (size_t k = 0; k + 1 < free.ringStart.size(); ++k) {
        double a2 = 0, y0 = 1e300, y1 = -1e300;
        for (uint32_t i = free.ringStart[k]; i < free.ringStart[k + 1] && free.ringStart[k + 1] <= free.points.size(); ++i) {
            const MapPoint& p = free.points[i];
            const MapPoint& q = free.points[i + 1 < free.ringStart[k + 1] ? i + 1 : free.ringStart[k]];
            a2 += double(p.x) * q.y - double(q.x) * p.y;
            y0 = p.y < y0 ? p.y : y0;
            y1 = p.y > y1 ? p.y : y1;
        }
        const double y = (y0 + y1) * 0.5;
        const double km2 = 0.5 * a2 * MapKmBetween(map.boundsWidth, 0, y, 1, y) * MapKmBetween(map.boundsWidth, 0, y - 0.5, 0, y + 0.5);
        if (a2 > 0) ++fig.neutralPieces;
        fig.neutralKm2 += km2;  // holes (lakes in it) count less
    }

    // Lakes: no land at their points, at either level.
    for (const LakePoint& l : kLakePoints) {
        double x, y;
        Project(map.boundsWidth, l.lon, l.lat, x, y);
        ++fig.lakes;
        for (int level = 0; level < 2; ++level) {
            int holder = -1;
            for (int r = 0; r <= n && holder < 0; ++r)
                if (OutlineContains(r < n ? map.regions[size_t(r)].outline[level] : map.neutral[level], float(x), float(y)))
                    holder = r;
            if (holder < 0) continue;
            ++fig.landInLakes;
            std::snprintf(buf, sizeof buf, "%s is land at %s detail (region %d; %d is neutral land)", l.name,
                          level == DetailLow ? "low" : "high", holder, n);
            problems.push_back(buf);
        }
    }
}

}  // namespace conquest
