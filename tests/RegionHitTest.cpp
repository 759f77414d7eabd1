// Region hits: the even-odd rule over rings, and a fingertip's reach among small regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "content/RegionHit.h"

namespace conquest {
namespace {

using Ring = std::vector<float>;  // x, y pairs

Ring Square(float x, float y, float s) { return {x, y, x + s, y, x + s, y + s, x, y + s}; }

MapRegion Region(std::initializer_list<Ring> rings, float labelX, float labelY) {
    MapRegion g;
    MapOutline o;
    o.ringStart.push_back(0);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Ring& ring : rings) {
        for (size_t i = 0; i + 1 < ring.size(); i += 2) {
            o.points.push_back({ring[i], ring[i + 1]});
            minX = std::min(minX, ring[i]), maxX = std::max(maxX, ring[i]);
            minY = std::min(minY, ring[i + 1]), maxY = std::max(maxY, ring[i + 1]);
        }
        o.ringStart.push_back(uint32_t(o.points.size()));
    }
    g.outline[DetailLow] = g.outline[DetailHigh] = o;
    g.centerX = (minX + maxX) / 2, g.centerY = (minY + maxY) / 2;
    g.width = maxX - minX, g.height = maxY - minY;
    g.labelX = labelX, g.labelY = labelY;
    return g;
}

// 0: a big square with a square hole; 1: a small square inside the hole (an enclave);
// 2, 3: two small neighbours to the right of the big one.
MapData Fixture() {
    MapData m;
    m.regions = {Region({Square(0, 0, 100), Square(40, 40, 20)}, 20, 20), Region({Square(45, 45, 10)}, 50, 50),
                 Region({Square(100, 0, 10)}, 105, 5), Region({Square(110, 0, 10)}, 115, 5)};
    return m;
}

TEST(RegionHit, ExactHitsFollowTheEvenOddRuleOverAllRings) {
    const MapData m = Fixture();
    struct Case {
        double x, y;
        int32_t want;
    } cases[] = {
        {10, 10, 0},    // in the big region
        {42, 42, -1},   // in its hole, outside the enclave
        {50, 50, 1},    // in the enclave
        {105, 5, 2},    {150, 50, -1},  // the sea
        {-1, 50, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(RegionAt(m, c.x, c.y), c.want) << "(" << c.x << ", " << c.y << ")";
}

TEST(RegionHit, AFingertipOverSeveralSmallRegionsTakesTheNearestLabel) {
    const MapData m = Fixture();
    struct Case {
        double x, y;
        int32_t want;
        const char* what;
    } cases[] = {
        {111, 5, 3, "on the border of 2 and 3, nearer 3's label"},
        {109, 5, 2, "on the border, nearer 2's label"},
        {123, 5, 3, "just off the coast, the finger still reaches 3"},
        {140, 5, -1, "too far for the reach"},
        {97, 5, 0, "inside a large region it wins even near a small neighbour's label"},
    };
    for (const Case& c : cases) EXPECT_EQ(RegionAt(m, c.x, c.y, 6, 40), c.want) << c.what;
}

TEST(RegionHit, EdgeDistanceCoversEveryRing) {
    const MapData m = Fixture();
    const MapOutline& big = m.regions[0].outline[DetailHigh];
    EXPECT_DOUBLE_EQ(OutlineEdgeDistance(big, 50, 50), 10);  // to the hole's edge, not the outer one
    EXPECT_DOUBLE_EQ(OutlineEdgeDistance(big, -3, 50), 3);   // outside, to the edge that closes the ring
}

}  // namespace
}  // namespace conquest
