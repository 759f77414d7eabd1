// The committed map, place by place: the regions holding capitals, great cities and well-known
// islands carry the names players know them by, and an island chain stays out of the rectangle
// that sets a region's start-up troops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/MapData.h"
#include "content/RegionHit.h"
#include "world/Nations.h"

namespace conquest {
namespace {

// Loads the committed map on the first call and keeps it in a function static, so the tests here
// share one copy. A failed load leaves the flag false: the call reports the error, still returns
// the map, and the next call tries again. Callers therefore check what they need before indexing
// into it.
const MapData& World() {
    static MapData map;
    static bool loaded = false;
    if (!loaded) {
        std::string error;
        loaded = LoadMapAssetFile((std::string(CONQUEST_CONTENT_DIR) + "/world.map").c_str(), map, error);
        EXPECT_TRUE(loaded) << error;
    }
    return map;
}

// The region under a longitude and latitude, in the map's Miller projection cut at 169 degrees west.
int RegionAtPlace(const MapData& m, double lon, double lat) {
    const double kPi = 3.14159265358979323846;
    // Miller's projection stretches latitude as 1.25 ln tan(π/4 + 0.4φ), with φ in radians. The
    // equator gives ln tan(π/4) = 0, and 60 degrees south gives about -1.197.
    auto miller = [&](double deg) { return 1.25 * std::log(std::tan(kPi / 4 + 0.4 * deg * kPi / 180)); };
    double l = lon + 169.0;
    // Longitudes between 180 and 169 degrees west belong at the right-hand end of the map: -170
    // gives -1, which wraps to 359, while Auckland's 174.76 gives 343.76 and needs no wrap.
    if (l < 0) l += 360;
    // Both axes use the same scale, the map's width over a full turn of 2π, so y is a fraction of
    // the width and not of the height. y is zero at 60 degrees south and grows northwards: the
    // equator lies about 0.19 widths up, and Paris has x at 171.35 / 360, about 0.476 of the
    // width.
    const double x = l / 360.0 * m.boundsWidth, y = (miller(lat) - miller(-60.0)) * m.boundsWidth / (2 * kPi);
    return RegionAt(m, x, y);
}

// The sides are widened to double before they are multiplied, so the product is formed in double
// precision.
double TroopArea(const MapRegion& g) { return double(g.troopX1 - g.troopX0) * double(g.troopY1 - g.troopY0); }

// Mismatches are gathered into one string and compared once at the end, so a single run lists
// every misnamed place instead of stopping at the first.
TEST(MapPlaces, CapitalsAndGreatCitiesNameTheirRegions) {
    const MapData& m = World();
    // Fatal on purpose: after a failed load the lookups below would only add noise.
    ASSERT_EQ(m.regions.size(), 832u);
    // Each place and the names its region may carry: the place's, its subdivision's, or the
    // name players give that subdivision (Tokyo's region is Kanto).
    struct Place {
        // Used only in the failure message, so it may be spelt plainly or name a town inside the
        // region, as Nuoro does for Sardinia.
        const char* what;
        // Degrees, longitude first, with east and north positive.
        double lon, lat;
        // One exact match is enough. The comparison is byte for byte, so accents count:
        // "Reykjavík" matches and "Reykjavik" would not.
        std::vector<std::string> names;
    };
    const Place places[] = {
        {"Paris", 2.35, 48.86, {"Paris", "Île-de-France"}},
        {"Berlin", 13.40, 52.52, {"Berlin"}},
        {"Rome", 12.50, 41.90, {"Rome", "Lazio"}},
        {"Madrid", -3.70, 40.42, {"Madrid"}},
        {"Barcelona", 2.17, 41.39, {"Barcelona", "Catalonia"}},
        {"Lisbon", -9.20, 38.78, {"Lisbon"}},
        {"London", -0.13, 51.51, {"London"}},
        {"Edinburgh", -3.19, 55.95, {"Edinburgh", "Scotland"}},
        {"Cardiff", -3.18, 51.48, {"Cardiff", "Wales"}},
        {"Belfast", -5.93, 54.60, {"Belfast", "Northern Ireland"}},
        {"Dublin", -6.26, 53.35, {"Dublin"}},
        {"Vienna", 16.37, 48.21, {"Vienna"}},
        {"Prague", 14.42, 50.09, {"Prague"}},
        {"Budapest", 19.04, 47.50, {"Budapest"}},
        {"Warsaw", 21.01, 52.23, {"Warsaw", "Masovian"}},
        {"Kyiv", 30.52, 50.45, {"Kyiv"}},
        {"Moscow", 37.62, 55.75, {"Moscow"}},
        {"St Petersburg", 30.32, 59.94, {"St Petersburg"}},
        {"Stockholm", 18.00, 59.40, {"Stockholm"}},
        {"Oslo", 10.75, 59.91, {"Oslo"}},
        {"Copenhagen", 12.50, 55.70, {"Copenhagen"}},
        {"Reykjavik", -21.94, 64.15, {"Reykjavík"}},
        {"Istanbul", 28.90, 41.03, {"Istanbul"}},
        {"Ankara", 32.85, 39.93, {"Ankara"}},
        {"Athens", 23.73, 37.98, {"Athens", "Attiki"}},
        {"Cairo", 31.24, 30.04, {"Cairo"}},
        {"Alexandria", 29.92, 31.20, {"Alexandria"}},
        {"Tehran", 51.39, 35.69, {"Tehran"}},
        {"Baghdad", 44.37, 33.31, {"Baghdad"}},
        {"Riyadh", 46.72, 24.69, {"Riyadh"}},
        {"Karachi", 67.01, 24.86, {"Karachi", "Sindh"}},
        {"Delhi", 77.21, 28.61, {"Delhi"}},
        {"Mumbai", 72.88, 19.08, {"Mumbai", "Maharashtra"}},
        {"Kolkata", 88.36, 22.57, {"Kolkata", "West Bengal"}},
        {"Dhaka", 90.41, 23.81, {"Dhaka"}},
        {"Bangkok", 100.50, 13.75, {"Bangkok"}},
        {"Jakarta", 106.85, -6.21, {"Jakarta"}},
        {"Manila", 120.98, 14.60, {"Manila", "Luzon"}},
        {"Beijing", 116.40, 39.90, {"Beijing"}},
        {"Shanghai", 121.47, 31.23, {"Shanghai"}},
        {"Seoul", 126.98, 37.57, {"Seoul"}},
        {"Tokyo", 139.69, 35.69, {"Tokyo", "Kanto"}},
        {"Osaka", 135.50, 34.69, {"Osaka", "Kansai"}},
        {"Sydney", 151.21, -33.87, {"Sydney", "New South Wales"}},
        {"Melbourne", 144.96, -37.81, {"Melbourne", "Victoria"}},
        {"Auckland", 174.76, -36.85, {"Auckland", "North Island"}},
        {"Washington", -77.00, 38.92, {"Washington, D.C."}},
        {"New York", -73.85, 40.75, {"New York"}},
        {"Chicago", -87.63, 41.88, {"Chicago", "Illinois"}},
        {"Los Angeles", -118.24, 34.05, {"Los Angeles", "California"}},
        {"Toronto", -79.42, 43.72, {"Toronto", "Ontario"}},
        {"Montreal", -73.57, 45.50, {"Montreal", "Québec"}},
        {"Mexico City", -99.13, 19.43, {"Mexico City"}},
        {"Havana", -82.38, 23.13, {"Havana"}},
        {"Bogota", -74.07, 4.71, {"Bogotá"}},
        {"Lima", -77.04, -12.05, {"Lima"}},
        {"Santiago", -70.65, -33.45, {"Santiago"}},
        {"Buenos Aires", -58.38, -34.60, {"Buenos Aires"}},
        {"Sao Paulo", -46.63, -23.55, {"São Paulo"}},
        {"Rio de Janeiro", -43.30, -22.88, {"Rio de Janeiro"}},
        {"Lagos", 3.38, 6.52, {"Lagos"}},
        {"Kinshasa", 15.31, -4.32, {"Kinshasa"}},
        {"Nairobi", 36.82, -1.29, {"Nairobi"}},
        {"Addis Ababa", 38.74, 9.03, {"Addis Ababa"}},
        {"Johannesburg", 28.05, -26.20, {"Johannesburg", "Gauteng"}},
        // islands and the parts of nations players know by their own names
        {"Nuoro", 9.3, 40.3, {"Sardinia"}},
        {"Palermo", 13.36, 38.12, {"Sicily"}},
        {"Heraklion", 25.1, 35.3, {"Crete"}},
        {"Kaliningrad", 20.5, 54.7, {"Kaliningrad"}},
        {"Christchurch", 172.6, -43.5, {"South Island"}},
        {"Kumamoto", 130.7, 32.8, {"Kyushu"}},
        {"Islamabad", 73.05, 33.72, {"Islamabad"}},
        {"Quetta", 67.0, 30.2, {"Quetta", "Baluchistan"}},
    };
    std::string wrong;
    for (const Place& p : places) {
        int r = RegionAtPlace(m, p.lon, p.lat);
        // A negative index means no region was hit. It must be caught before the cast to size_t,
        // which would turn it into a huge index; the placeholder matches none of the accepted
        // names, so the miss is reported.
        const std::string name = r >= 0 ? m.regions[size_t(r)].name : std::string("(no region)");
        if (std::find(p.names.begin(), p.names.end(), name) == p.names.end())
            wrong += std::string(p.what) + " lies in region " + std::to_string(r) + " \"" + name + "\"\n";
    }
    EXPECT_EQ(wrong, "");
}

// Compares the area of Kyushu's troop rectangle with the median for Japan's regions, then with its
// own image rectangle, which has to be much larger because it still reaches along the chain.
TEST(MapPlaces, TheRyukyusStayOutOfKyushusTroopRectangle) {
    const MapData& m = World();
    ASSERT_TRUE(m.troopRects);
    const int kyushu = RegionAtPlace(m, 130.7, 32.8), okinawa = RegionAtPlace(m, 127.9, 26.5);
    // Comes before the comparison with Okinawa because two misses would compare equal, and because
    // the index is used further down.
    ASSERT_GE(kyushu, 0);
    EXPECT_EQ(okinawa, kyushu) << "Okinawa belongs to Kyushu's region";
    std::vector<double> japan;
    // A nation's regions are one consecutive run starting at firstRegion, so the run is walked by
    // index once the row is found by name.
    for (const NationRow& n : kNationRows)
        if (std::string(n.name) == "Japan")
            for (int r = n.firstRegion; r < n.firstRegion + n.regionCount; ++r) japan.push_back(TroopArea(m.regions[size_t(r)]));
    ASSERT_GE(japan.size(), 2u);
    std::sort(japan.begin(), japan.end());
    // Averages the two middle values, which are the same element when the count is odd: five areas
    // use index 2 twice, four use indices 1 and 2. The median keeps one oversized rectangle from
    // raising the limit it is tested against.
    const double median = (japan[(japan.size() - 1) / 2] + japan[japan.size() / 2]) / 2;
    const MapRegion& g = m.regions[size_t(kyushu)];
    EXPECT_LT(TroopArea(g), 1.5 * median);
    // The image rect still spans the chain, so Okinawa can be tapped and drawn.
    EXPECT_GT(double(g.width) * g.height, 3 * TroopArea(g));
}

}  // namespace
}  // namespace conquest
