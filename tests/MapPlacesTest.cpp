// The committed map, place by place: the regions holding well-known places carry the names players
// know, and an island chain stays out of the rectangle that sets a region's start-up troops.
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
    auto miller = [&](double deg) { return 1.25 * std::log(std::tan(kPi / 4 + 0.4 * deg * kPi / 180)); };
    double l = lon + 169.0;
    if (l < 0) l += 360;
    const double x = l / 360.0 * m.boundsWidth, y = (miller(lat) - miller(-60.0)) * m.boundsWidth / (2 * kPi);
    return RegionAt(m, x, y);
}

double TroopArea(const MapRegion& g) { return double(g.troopX1 - g.troopX0) * double(g.troopY1 - g.troopY0); }

TEST(MapPlaces, KnownPlacesCarryTheNamesPlayersKnow) {
    const MapData& m = World();
    ASSERT_EQ(m.regions.size(), 832u);
    struct Place {
        const char* what;
        double lon, lat;
        const char* name;
    };
    const Place places[] = {
        {"Taupo", 175.9, -38.7, "North Island"},     {"Christchurch", 172.6, -43.5, "South Island"},
        {"Aberystwyth", -4.0, 52.4, "Wales"},        {"Omagh", -7.3, 54.6, "Northern Ireland"},
        {"Inverness", -4.2, 57.5, "Highlands and Islands"},
        {"Kumamoto", 130.7, 32.8, "Kyushu"},         {"Moscow", 37.6, 55.75, "Moscow"},
        {"St Petersburg", 30.3, 59.95, "Leningrad"}, {"Kaliningrad", 20.5, 54.7, "Kaliningrad"},
        {"Ajaccio", 8.9, 42.1, "Corsica"},           {"Nuoro", 9.3, 40.3, "Sardinia"},
        {"Enna", 14.3, 37.6, "Sicily"},              {"Heraklion", 25.1, 35.3, "Crete"},
        {"Peshawar", 71.6, 34.0, "Khyber Pakhtunkhwa"}, {"Rennes", -1.7, 48.1, "Brittany"},
    };
    for (const Place& p : places) {
        int r = RegionAtPlace(m, p.lon, p.lat);
        ASSERT_GE(r, 0) << p.what;
        EXPECT_EQ(m.regions[size_t(r)].name, p.name) << p.what << " lies in region " << r;
    }
}

TEST(MapPlaces, TheRyukyusStayOutOfKyushusTroopRectangle) {
    const MapData& m = World();
    ASSERT_TRUE(m.troopRects);
    const int kyushu = RegionAtPlace(m, 130.7, 32.8), okinawa = RegionAtPlace(m, 127.9, 26.5);
    ASSERT_GE(kyushu, 0);
    EXPECT_EQ(okinawa, kyushu) << "Okinawa belongs to Kyushu's region";
    std::vector<double> japan;
    for (const NationRow& n : kNationRows)
        if (std::string(n.name) == "Japan")
            for (int r = n.firstRegion; r < n.firstRegion + n.regionCount; ++r) japan.push_back(TroopArea(m.regions[size_t(r)]));
    ASSERT_GE(japan.size(), 2u);
    std::sort(japan.begin(), japan.end());
    const double median = (japan[(japan.size() - 1) / 2] + japan[japan.size() / 2]) / 2;
    const MapRegion& g = m.regions[size_t(kyushu)];
    EXPECT_LT(TroopArea(g), 1.5 * median);
    // The image rect still spans the chain, so Okinawa can be tapped and drawn.
    EXPECT_GT(double(g.width) * g.height, 3 * TroopArea(g));
}

}  // namespace
}  // namespace conquest
