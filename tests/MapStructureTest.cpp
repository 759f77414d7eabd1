// What the game needs of a map before it may use it: counts, rows, bounds, names that are text,
// and caps on how much a map may hold. The page refuses a map failing it before start-up; the
// native hosts meet it as the first of the map checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/MapCheck.h"
#include "content/MapData.h"
#include "content/MapStructure.h"

namespace conquest {
namespace {

// Loaded once and handed out as const, since the tests share it; a test that wants to alter the
// map must take a copy.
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

TEST(MapStructure, TheBakedMapAndTheStandInPassWellInsideTheCaps) {
    std::string error;
    EXPECT_TRUE(CheckMapStructure(World(), error)) << error;
    EXPECT_TRUE(CheckMapStructure(MakeGridTestMap(), error)) << "stand-in: " << error;
    // Points are summed per detail level, while ring and name keep the largest single value found,
    // the name in bytes and not in characters.
    size_t level[2] = {0, 0}, ring = 0, name = 0;
    for (const MapRegion& g : World().regions) {
        name = std::max(name, g.name.size());
        for (int l = 0; l < 2; ++l) {
            const MapOutline& o = g.outline[l];
            level[l] += o.points.size();
            // Ring k runs from ringStart[k] up to ringStart[k + 1], so the list holds one entry
            // more than there are rings: {0, 2} is one ring of two points. Writing the bound as k
            // + 1 < size also copes with an empty list, where size - 1 would wrap round.
            for (size_t k = 0; k + 1 < o.ringStart.size(); ++k) ring = std::max<size_t>(ring, o.ringStart[k + 1] - o.ringStart[k]);
        }
    }
    // The neutral outlines add to the level totals but are not scanned for the longest ring.
    for (int l = 0; l < 2; ++l) level[l] += World().neutral[l].points.size();
    // Passes only while the high level uses less than a fifth of its cap; the low level is merely
    // printed.
    EXPECT_LT(level[DetailHigh] * 5, kMapMaxLevelPoints) << "the caps leave the baked map room to grow";
    EXPECT_LT(ring * 5, kMapMaxRingPoints);
    EXPECT_LT(name * 2, kMapMaxNameBytes);
    std::printf("baked map: %zu and %zu points a level, longest ring %zu, longest name %zu bytes\n", level[0], level[1],
                ring, name);
}

TEST(MapStructure, RefusesWhatTheGameCannotUse) {
    // Each row breaks one thing and keeps the rest consistent, so the intended check is the one
    // that answers. The overlong neighbour row, for instance, grows its sea flags to 15 as well,
    // or the mismatch in length could be reported instead.
    const struct {
        const char* what;
        std::function<void(MapData&)> spoil;
        // A fragment the error must contain, not the whole message.
        const char* says;
    } cases[] = {
        {"three regions", [](MapData& m) { m.regions.resize(3); }, "3 regions, the nation table needs 832"},
        {"a nation short", [](MapData& m) { m.nations.pop_back(); }, "159 nations"},
        {"no bounds", [](MapData& m) { m.boundsWidth = 0; }, "bounds"},
        {"bounds not a number", [](MapData& m) { m.boundsHeight = std::nanf(""); }, "bounds"},
        {"a neighbour past the end", [](MapData& m) { m.regions[4].neighbours[0] = 832; }, "region 4 lists 832"},
        {"a region its own neighbour", [](MapData& m) { m.regions[4].neighbours[0] = 4; }, "region 4 lists 4"},
        {"a row too long", [](MapData& m) { m.regions[7].neighbours.resize(15, 1), m.regions[7].seaLink.resize(15, 0); },
         "15 neighbours"},
        {"sea flags short", [](MapData& m) { m.regions[7].seaLink.pop_back(); }, "sea flags"},
        {"a name of bytes FF FE 00", [](MapData& m) { m.regions[9].name = std::string("\xFF\xFE\0", 3); }, "region 9's name"},
        {"a name with a control byte", [](MapData& m) { m.regions[9].name = "Wa\x1Bles"; }, "region 9's name"},
        {"a name overlong", [](MapData& m) { m.regions[9].name = std::string(65, 'a'); }, "region 9's name"},
        {"an empty name", [](MapData& m) { m.regions[9].name.clear(); }, "region 9's name"},
        {"a label not finite", [](MapData& m) { m.regions[3].labelX = INFINITY; }, "region 3's rect"},
        {"a ring of two points",
         [](MapData& m) {
             // Offsets and points are cut together, leaving the ring's size as the only fault.
             MapOutline& o = m.regions[2].outline[DetailLow];
             o.ringStart = {0, 2};
             o.points.resize(2);
         },
         "fewer than 3 points"},
        {"a ring over the cap",
         [](MapData& m) {
             MapOutline& o = m.regions[2].outline[DetailHigh];
             // One point past the cap, the smallest ring that is over it.
             o.points.assign(kMapMaxRingPoints + 1, MapPoint{1, 1});
             o.ringStart = {0, uint32_t(o.points.size())};
         },
         "a ring of over"},
        {"a level over the cap",
         [](MapData& m) {
             // Every ring here is exactly at the ring cap and so allowed; only the sum is too
             // large. Thirty of them must exceed kMapMaxLevelPoints, so raising that cap may call
             // for more regions here.
             for (int r = 0; r < 30; ++r) {
                 MapOutline& o = m.regions[size_t(r)].outline[DetailHigh];
                 o.points.assign(kMapMaxRingPoints, MapPoint{1, 1});
                 o.ringStart = {0, uint32_t(o.points.size())};
             }
         },
         "points at one detail level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so one case's damage cannot leak into the next or into the
        // shared map.
        MapData m = World();
        c.spoil(m);
        std::string error;
        EXPECT_FALSE(CheckMapStructure(m, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        std::string summary;
        std::vector<std::string> problems;
        EXPECT_FALSE(CheckMap(m, summary, problems));
        // Fatal, because the next line reads the first element.
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0], error) << "the map checks name it first";
    }
}

}  // namespace
}  // namespace conquest
