// The geography checks on a small map of squares: the sound map passes; each fault made on a
// copy of it is named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/MapGeoCheck.h"

namespace conquest {
namespace {

// Builds a map of three square regions, spoils a copy of it in one way per case and looks for the
// expected phrase among the problems CheckGeography reports. The small helpers compose outlines
// and keep both ends of a link in step, so a case contains little beyond the fault it means to
// make. Who belongs to which nation is not read from the map here: it comes from a separate list
// of first regions passed along with it.
void AddSquare(MapOutline& o, float x0, float y0, float x1, float y1) {
    // ringStart holds one entry more than there are rings, each ring running from its entry to the
    // next: one square gives 0, 4 and a second makes it 0, 4, 8.
    if (o.ringStart.empty()) o.ringStart.push_back(0);
    for (MapPoint p : {MapPoint{x0, y0}, MapPoint{x1, y0}, MapPoint{x1, y1}, MapPoint{x0, y1}}) o.points.push_back(p);
    o.ringStart.push_back(uint32_t(o.points.size()));
}

// The same square goes into every level of detail, so the levels cannot disagree.
void AddRing(MapRegion& r, float x0, float y0, float x1, float y1) {
    for (MapOutline& o : r.outline) AddSquare(o, x0, y0, x1, y1);
}

// The label sits at the centre of the first square, and rings added later do not move it.
MapRegion Region(const char* name, float x0, float y0, float x1, float y1) {
    MapRegion r;
    r.name = name;
    AddRing(r, x0, y0, x1, y1);
    r.labelX = (x0 + x1) / 2;
    r.labelY = (y0 + y1) / 2;
    return r;
}

// Writes the link at both ends with the same kind. It does not look for an existing link between
// the pair.
void Link(MapData& m, int a, int b, bool sea) {
    m.regions[size_t(a)].neighbours.push_back(b);
    m.regions[size_t(a)].seaLink.push_back(sea);
    m.regions[size_t(b)].neighbours.push_back(a);
    m.regions[size_t(b)].seaLink.push_back(sea);
}

void Unlink(MapData& m, int a, int b) {
    // Removes every link between the two from both lists, so no one-way link is left to be
    // reported instead.
    for (auto [p, q] : {std::pair<int, int>{a, b}, std::pair<int, int>{b, a}}) {
        MapRegion& r = m.regions[size_t(p)];
        for (size_t k = r.neighbours.size(); k-- > 0;)
            if (r.neighbours[k] == q) {
                r.neighbours.erase(r.neighbours.begin() + long(k));
                r.seaLink.erase(r.seaLink.begin() + long(k));
            }
    }
}

// Nation 0: regions 0 and 1 side by side on one land. Nation 1: region 2, an island about
// 250 km east of region 1 with an islet of its own (a nation's only region holds all its land). Map units are the world map's: 20480 for
// 360 degrees, these squares lie near 45 degrees south.
MapData SmallMap() {
    MapData m;
    m.boundsWidth = 20480;
    m.boundsHeight = 14000;
    m.boundsCenterX = 10240;
    m.boundsCenterY = 7000;
    m.regions.push_back(Region("Alpha", 1000, 1000, 1100, 1100));
    m.regions.push_back(Region("Beta", 1100, 1000, 1200, 1100));
    // The gap from 1200 to 1400 is 200 units, and 200 * 360 / 20480 is about 3.5 degrees of
    // longitude.
    m.regions.push_back(Region("Gamma", 1400, 1000, 1500, 1100));
    AddRing(m.regions[2], 1520, 1040, 1530, 1050);
    Link(m, 0, 1, false);
    Link(m, 1, 2, true);
    return m;
}

// The index of each nation's first region: nation 0 starts at region 0 and holds 0 and 1, nation 1
// starts at region 2.
const std::vector<int> kFirst = {0, 2};

std::vector<std::string> Problems(const MapData& m, const std::vector<int>& first = kFirst) {
    std::vector<std::string> problems;
    MapGeoFigures figures;
    CheckGeography(m, first, problems, figures);
    return problems;
}

TEST(MapGeoCheck, SoundSmallMapPasses) {
    std::vector<std::string> problems = Problems(SmallMap());
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(MapGeoCheck, NamesEachFault) {
    struct Case {
        const char* what;
        void (*spoil)(MapData&);
        const char* expect;
        // The nation starts used for this case; a lone 0 puts all three regions in one nation.
        std::vector<int> first;
    };
    const std::vector<Case> cases = {
        {"piece of region 0 beyond region 1", [](MapData& m) { AddRing(m.regions[0], 1200, 1000, 1250, 1100); },
         "cut off from its body", kFirst},
        {"piece of region 0 on region 2's island, one nation",
         [](MapData& m) {
             // The new piece touches region 2 along x = 1500. The land link added next enters that
             // border in the table, so the piece's place on another body's land remains as the
             // fault.
             AddRing(m.regions[0], 1500, 1000, 1510, 1100);
             Link(m, 0, 2, false);
         },
         "on the land of region 2's body", {0}},
        {"island far out", [](MapData& m) { AddRing(m.regions[1], 5000, 1000, 5010, 1010); }, "island too far", kFirst},
        {"drawn border not in the table", [](MapData& m) { Unlink(m, 0, 1); }, "but the table has no land link", kFirst},
        {"land link without a border", [](MapData& m) { Link(m, 0, 2, false); }, "share no border", kFirst},
        {"sea link over land", [](MapData& m) { Link(m, 0, 2, true); }, "runs over other land", kFirst},
        {"sea link too long",
         [](MapData& m) {
             // Every ring at every level moves with the label, so the region keeps its shape and
             // only the water widens, from 200 units to 2200, about 39 degrees.
             for (MapOutline& o : m.regions[2].outline)
                 for (MapPoint& p : o.points) p.x += 2000;
             m.regions[2].labelX += 2000;
         },
         "km of water", kFirst},
        {"code for a name", [](MapData& m) { m.regions[1].name = "SAH-00 (W. Sahara aggregation)"; }, "reads as a code", kFirst},
        {"one name twice in a nation", [](MapData& m) { m.regions[1].name = "Alpha"; }, "share a name", kFirst},
        {"sliver too thin to tap",
         [](MapData& m) {
             // A strip 5 units wide and 100 high replaces the region, islet included. The new
             // region starts without links, so its sea link to region 1 is put back to match the
             // entry region 1 still has.
             m.regions[2] = Region("Gamma", 1400, 1000, 1405, 1100);
             m.regions[2].neighbours = {1};
             m.regions[2].seaLink = {1};
         },
         "px across", kFirst},
    };
    for (const Case& c : cases) {
        MapData m = SmallMap();
        c.spoil(m);
        std::vector<std::string> problems = Problems(m, c.first);
        bool named = false;
        for (const std::string& p : problems) named = named || p.find(c.expect) != std::string::npos;
        EXPECT_TRUE(named) << c.what << ": no problem mentions \"" << c.expect << "\"";
    }
}

TEST(MapGeoCheck, CodesAreToldFromNames) {
    // A hyphen alone does not decide: KwaZulu-Natal is a name while WEB-00 is a code. Accented
    // letters and a capital inside a word are accepted too.
    for (const char* real : {"KwaZulu-Natal", "Laâyoune-Boujdour-Sakia El Hamra", "Northern Xinjiang Uygur", "Île-de-France"})
        EXPECT_FALSE(NameLooksLikeCode(real)) << real;
    for (const char* code : {"", "WEB-00", "Sakha (Yakutia)", "synthetic_3", "NZL"}) EXPECT_TRUE(NameLooksLikeCode(code)) << code;
}

}  // namespace
}  // namespace conquest
