// The place checks: a region holding a capital or a great city carries its name, its
// subdivision's or the table's; a lake is water.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/MapData.h"
#include "content/MapPlaceCheck.h"

namespace conquest {
namespace {

MapRegion Square(const char* name, float x0, float y0, float x1, float y1) {
    MapRegion r;
    r.name = name;
    for (MapOutline& o : r.outline) {
        o.ringStart = {0, 4};
        o.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    }
    r.labelX = r.centerX = (x0 + x1) / 2;
    r.labelY = r.centerY = (y0 + y1) / 2;
    r.width = x1 - x0;
    r.height = y1 - y0;
    return r;
}

MapPlace At(int32_t region, float x, float y, const char* name, const char* subdivision) {
    MapPlace p;
    p.region = region;
    p.x = x;
    p.y = y;
    p.name = name;
    p.subdivision = subdivision;
    p.population = 2000;
    return p;
}

// Nation 0 (Portugal in the table) holds regions 0 to 2, nation 1 (Spain) regions 3 and 4.
MapData Small() {
    MapData m;
    m.boundsWidth = 20480;
    m.boundsHeight = 14000;
    m.boundsCenterX = 10240;
    m.boundsCenterY = 7000;
    m.regions = {Square("Lisbon", 0, 0, 10, 10), Square("Porto", 10, 0, 20, 10), Square("Faro", 20, 0, 30, 10),
                 Square("Basque Country", 40, 0, 50, 10), Square("Galicia", 50, 0, 60, 10)};
    m.places = {At(0, 5, 5, "Lisbon", "Lisboa"), At(1, 15, 5, "Porto", "Norte"), At(3, 45, 5, "Bilbao", "País Vasco")};
    return m;
}

std::vector<std::string> Problems(const MapData& m, MapPlaceFigures& f) {
    std::vector<std::string> problems;
    CheckPlaces(m, {0, 3}, problems, f);
    return problems;
}

TEST(MapPlaceCheck, RegionsCarryTheirPlacesNames) {
    MapPlaceFigures f;
    EXPECT_EQ(Problems(Small(), f), std::vector<std::string>{});
    EXPECT_EQ(f.placeRegions, 3);
    EXPECT_EQ(f.namedByPlace, 3);
    // Spain's "País Vasco" reads "Basque Country" by the table: told, not a fault.
    EXPECT_EQ(f.byTable, std::vector<std::string>{"Basque Country (Bilbao)"});

    MapData m = Small();
    m.regions[1].name = "Northern Portugal";
    EXPECT_EQ(Problems(m, f), std::vector<std::string>{"region 1 \"Northern Portugal\" holds Porto (Norte) but carries neither name"});
    EXPECT_EQ(f.misnamed, 1);

    m = Small();
    m.places[1].region = 4;  // Spain's Galicia, some 35 km from Porto's point
    EXPECT_EQ(Problems(m, f), (std::vector<std::string>{"Porto lies in region 1, the map's places say 4",
                                                        "region 4 \"Galicia\" holds Porto (Norte) but carries neither name"}));
    EXPECT_EQ(f.misplaced, 1);
}

TEST(MapPlaceCheck, LandOnALakeIsAFault) {
    MapData m = Small();
    MapPlaceFigures f;
    Problems(m, f);
    EXPECT_EQ(f.landInLakes, 0);
    EXPECT_EQ(f.lakes, kLakePointCount);
    // Region 2 grows over the whole map: every lake is land at both levels.
    m.regions[2] = Square("Faro", 20, 0, 20470, 13990);
    std::vector<std::string> problems = Problems(m, f);
    EXPECT_EQ(f.landInLakes, 2 * kLakePointCount);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front(), "Lake Baikal is land at low detail (region 2; 5 is neutral land)");
}

}  // namespace
}  // namespace conquest
