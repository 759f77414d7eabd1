// The triangulation the native hosts fill regions with: every region's triangles cover exactly
// its area (holes left out), on the real map at both detail levels and on hand-made shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "hostlib/Earcut.h"
#include "hostlib/GameMap.h"
#include "hostlib/MapMesh.h"

namespace conquest {
namespace {

// Two independent area sums check the triangulation against each other: one from an outline's
// rings, one from the triangles made of it. Outline areas are signed, so a clockwise hole
// subtracts itself, while triangle areas are added unsigned and their direction is reported
// separately. Hand-made shapes built by Rings are compared with areas known in advance, the game
// map's regions with their own outlines.
double OutlineArea(const MapOutline& o) {
    double a = 0;
    for (size_t k = 0; k + 1 < o.ringStart.size(); ++k)
        for (uint32_t i = o.ringStart[k], j = o.ringStart[k + 1] - 1; i < o.ringStart[k + 1]; j = i++)
            a += double(o.points[j].x) * o.points[i].y - double(o.points[i].x) * o.points[j].y;
    return a / 2;
}

// Summed unsigned triangle areas, and whether any triangle turns clockwise.
double TriangleArea(const MapOutline& o, const std::vector<uint32_t>& tri, bool& flipped) {
    // The cross product t is twice the signed area. Adding its absolute value keeps a reversed
    // triangle from cancelling a correct one, and the small tolerance lets degenerate triangles
    // pass despite rounding.
    double a = 0;
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        const MapPoint p = o.points[tri[i]], q = o.points[tri[i + 1]], r = o.points[tri[i + 2]];
        const double t = (double(q.x) - p.x) * (double(r.y) - p.y) - (double(q.y) - p.y) * (double(r.x) - p.x);
        flipped |= t < -1e-6;
        a += std::fabs(t) / 2;
    }
    return a;
}

// Joins the rings into one point list with the start index of each. A closing entry holds the
// total, so ring k ends where entry k + 1 begins: a square and its hole give 0, 4, 8.
MapOutline Rings(const std::vector<std::vector<MapPoint>>& rings) {
    MapOutline o;
    for (const auto& ring : rings) {
        o.ringStart.push_back(uint32_t(o.points.size()));
        o.points.insert(o.points.end(), ring.begin(), ring.end());
    }
    o.ringStart.push_back(uint32_t(o.points.size()));
    return o;
}

TEST(Earcut, ShapesWithHolesIslandsAndNotchesCoverTheirArea) {
    // Direction carries meaning: counter-clockwise rings are filled, clockwise ones cut out. The
    // hole removes 16 from 100, leaving 84, and the island puts 4 back for 88. The notch takes out
    // a triangle of base 10 and height 8, leaving 60.
    const std::vector<MapPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<MapPoint> hole{{3, 3}, {3, 7}, {7, 7}, {7, 3}};  // clockwise
    const std::vector<MapPoint> island{{4, 4}, {6, 4}, {6, 6}, {4, 6}};
    const std::vector<MapPoint> notch{{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}};
    const std::vector<MapPoint> clockwiseSquare{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const std::vector<MapPoint> repeated{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}};
    struct Case {
        const char* name;
        MapOutline outline;
        double area;
    } cases[] = {
        {"square", Rings({square}), 100},
        {"square with a hole", Rings({square, hole}), 84},
        {"hole with an island in it", Rings({square, hole, island}), 88},
        {"notched", Rings({notch}), 60},
        {"repeated and straight-through points", Rings({repeated}), 100},
        {"two separate squares", Rings({square, {{20, 0}, {30, 0}, {30, 10}, {20, 10}}}), 200},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> tri;
        TriangulateOutline(c.outline, tri);
        bool flipped = false;
        EXPECT_NEAR(TriangleArea(c.outline, tri, flipped), c.area, 1e-9) << c.name;
        EXPECT_FALSE(flipped) << c.name;
    }
    // A ring given clockwise is a hole with no ring around it: nothing to fill.
    std::vector<uint32_t> none;
    TriangulateOutline(Rings({clockwiseSquare}), none);
    EXPECT_TRUE(none.empty());
}

TEST(Earcut, EveryRegionOfTheGameMapIsCoveredExactly) {
    MapData map;
    std::string error;
    bool standIn = false;
    ASSERT_TRUE(LoadGameMap(map, error, "", &standIn)) << error;
    MapMesh mesh(map);
    for (MapDetail d : {DetailLow, DetailHigh}) {
        for (size_t r = 0; r < map.regions.size(); ++r) {
            const MapOutline& o = map.regions[r].outline[d];
            bool flipped = false;
            // The allowed error scales with the outline's area, so it is positive just when that
            // area is: a region whose rings summed to less than zero would fail here.
            const double want = OutlineArea(o), got = TriangleArea(o, mesh.Triangles(int32_t(r), d), flipped);
            EXPECT_NEAR(got, want, want * 1e-6) << "region " << r << " detail " << d;
            EXPECT_FALSE(flipped) << "region " << r << " detail " << d;
        }
        bool flipped = false;
        // The neutral land's tolerance uses the absolute area plus a fixed 1e-6, so an outline of
        // area 0 still has some room for rounding.
        EXPECT_NEAR(TriangleArea(map.neutral[d], mesh.NeutralTriangles(d), flipped), OutlineArea(map.neutral[d]),
                    std::fabs(OutlineArea(map.neutral[d])) * 1e-6 + 1e-6);
    }
}

}  // namespace
}  // namespace conquest
