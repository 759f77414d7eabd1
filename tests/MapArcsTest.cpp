// The map asset's arc layout: outlines written as shared arcs load to exactly the rings the
// point-by-point layout gives, on hand-made shapes and on every ring of the committed map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "content/MapAssetArcs.h"
#include "content/MapAssetFormat.h"
#include "content/MapData.h"

namespace conquest {
namespace {

struct Bytes {
    std::vector<uint8_t> b;
    Bytes& U(uint64_t v) {
        while (v >= 0x80) {
            b.push_back(uint8_t(v | 0x80));
            v >>= 7;
        }
        b.push_back(uint8_t(v));
        return *this;
    }
    Bytes& S(int64_t v) { return U((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
};

std::vector<uint8_t> Seal(const std::vector<uint8_t>& payload, bool arcs) {
    std::vector<uint8_t> out(kMapAssetHeaderSize);
    const char* magic = arcs ? kMapAssetMagic : kMapAssetMagicV1;
    std::copy(magic, magic + 8, out.begin());
    const uint32_t size = uint32_t(payload.size()), crc = MapAssetCrc32(payload.data(), payload.size());
    for (int i = 0; i < 4; ++i) {
        out[size_t(8 + i)] = uint8_t(size >> (8 * i));
        out[size_t(12 + i)] = uint8_t(crc >> (8 * i));
    }
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// A bare asset: region k has outlines[2k] low and outlines[2k + 1] high, the last two are the
// neutral land; names, boxes and labels empty, written in either layout.
std::vector<uint8_t> Asset(const std::vector<ArcOutline>& outlines, bool arcs, uint64_t quantum = 4) {
    std::vector<const ArcOutline*> all;
    for (const ArcOutline& o : outlines) all.push_back(&o);
    ArcOutlineWriter writer(all);
    Bytes p;
    p.U(quantum).S(0).S(0).S(0).S(0).U(0);
    auto outline = [&](const ArcOutline& o) {
        p.U(o.size());
        for (const ArcRing& r : o) {
            p.U(r.size());
            int64_t x = 0, y = 0;
            for (const ArcPoint& q : r) {
                p.S(q.x - x).S(q.y - y);
                x = q.x, y = q.y;
            }
        }
    };
    const size_t regions = outlines.size() / 2 - 1;
    p.U(regions);
    for (size_t k = 0; k <= regions; ++k) {
        if (k < regions) p.U(0).S(0).S(0).S(0).S(0).S(0).S(0).U(0);
        if (arcs) {
            writer.Write(outlines[2 * k + 1], p.b);
            writer.Write(outlines[2 * k], p.b, &outlines[2 * k + 1]);
        } else {
            outline(outlines[2 * k]);
            outline(outlines[2 * k + 1]);
        }
    }
    return Seal(p.b, arcs);
}

std::vector<const MapOutline*> Outlines(const MapData& m) {
    std::vector<const MapOutline*> out;
    for (const MapRegion& g : m.regions) out.push_back(&g.outline[DetailLow]), out.push_back(&g.outline[DetailHigh]);
    out.push_back(&m.neutral[DetailLow]);
    out.push_back(&m.neutral[DetailHigh]);
    return out;
}

// Every ring of `a` and `b`, point for point, from the same first point.
void ExpectSameRings(const MapData& a, const MapData& b) {
    const std::vector<const MapOutline*> oa = Outlines(a), ob = Outlines(b);
    ASSERT_EQ(oa.size(), ob.size());
    size_t rings = 0, points = 0;
    for (size_t k = 0; k < oa.size(); ++k) {
        ASSERT_EQ(oa[k]->ringStart, ob[k]->ringStart) << "outline " << k;
        for (size_t i = 0; i < oa[k]->points.size(); ++i) {
            ASSERT_EQ(oa[k]->points[i].x, ob[k]->points[i].x) << "outline " << k << " point " << i;
            ASSERT_EQ(oa[k]->points[i].y, ob[k]->points[i].y) << "outline " << k << " point " << i;
        }
        rings += oa[k]->ringStart.size() - 1;
        points += oa[k]->points.size();
    }
    EXPECT_GT(rings, 0u);
    EXPECT_GT(points, 0u);
}

ArcRing Square(int64_t x, int64_t y, int64_t d) { return {{x, y}, {x + d, y}, {x + d, y + d}, {x, y + d}}; }

TEST(MapArcs, HandMadeShapesLoadAsWrittenAndBordersAreStoredOnce) {
    // 0 and 1 share an edge; 1 starts in the middle of it; 2 lies inside a hole of 3 (a border all
    // the way round); 4 touches itself at one point; 5 is an island; 6, 7 and 8 meet at (20, 0).
    std::vector<ArcOutline> shapes = {
        {Square(0, 0, 10)},
        {{{10, 5}, {10, 0}, {20, 0}, {20, 10}, {10, 10}}},
        {Square(42, 42, 4)},
        {Square(40, 40, 10), {{42, 42}, {42, 46}, {46, 46}, {46, 42}}},
        {{{60, 0}, {70, 0}, {65, 5}, {70, 10}, {60, 10}, {65, 5}}},
        {Square(100, 100, 3)},
        {{{20, 0}, {30, 0}, {30, 10}, {20, 10}}},
        {{{20, -10}, {30, -10}, {30, 0}, {20, 0}}},
        {{{10, -10}, {20, -10}, {20, 0}, {10, 0}}},
    };
    // In steps of a few bytes each, as the map's are.
    for (ArcOutline& o : shapes)
        for (ArcRing& r : o)
            for (ArcPoint& q : r) q.x *= 1000, q.y *= 1000;
    // Low outlines: each shape's corners but the last (thinned from its high outline), and a
    // last region whose low outline has a point of its own.
    std::vector<ArcOutline> outlines;
    for (const ArcOutline& o : shapes) {
        ArcOutline low = o;
        for (ArcRing& r : low)
            if (r.size() > 3) r.pop_back();
        outlines.push_back(low), outlines.push_back(o);
    }
    outlines.push_back({{{0, 0}, {5000, -5000}, {10000, 0}, {10000, 10000}}});
    outlines.push_back({Square(0, 0, 10000)});
    outlines.push_back({});
    outlines.push_back({Square(200, 200, 5)});
    MapData points, arcs;
    std::string error;
    const std::vector<uint8_t> v1 = Asset(outlines, false), v2 = Asset(outlines, true);
    ASSERT_TRUE(LoadMapAsset(v1.data(), v1.size(), points, error)) << error;
    ASSERT_TRUE(LoadMapAsset(v2.data(), v2.size(), arcs, error)) << error;
    ExpectSameRings(points, arcs);
    const MapOutline& one = arcs.regions[1].outline[DetailHigh];
    EXPECT_EQ(one.points[0].x, 2500.0f);  // (10, 5) in quanta of 1/4: the ring's own first point
    EXPECT_EQ(one.points[0].y, 1250.0f);
    // Each region's high outline repeats its low one, and neighbours share borders: all of it
    // is named again, not stored.
    EXPECT_LT(v2.size(), v1.size());
}

TEST(MapArcs, CommittedMapLoadsToTheRingsOfThePointLayout) {
    std::ifstream f(std::string(CONQUEST_CONTENT_DIR) + "/world.map", std::ios::binary);
    const std::vector<uint8_t> committed((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GT(committed.size(), kMapAssetHeaderSize);
    MapData world;
    std::string error;
    ASSERT_TRUE(LoadMapAsset(committed.data(), committed.size(), world, error)) << error;
    // Its rings back in quanta (they are multiples of the quantum, exact in a float), written
    // point by point as the first layout did and as arcs again.
    const uint64_t quantum = committed[kMapAssetHeaderSize];
    ASSERT_EQ(quantum, 4u);
    std::vector<ArcOutline> outlines;
    for (const MapOutline* o : Outlines(world)) {
        outlines.emplace_back();
        for (size_t k = 0; k + 1 < o->ringStart.size(); ++k) {
            outlines.back().emplace_back();
            for (uint32_t i = o->ringStart[k]; i < o->ringStart[k + 1]; ++i) {
                const double x = double(o->points[i].x) * double(quantum), y = double(o->points[i].y) * double(quantum);
                ASSERT_EQ(x, std::round(x));
                ASSERT_EQ(y, std::round(y));
                outlines.back().back().push_back(ArcPoint{int64_t(x), int64_t(y)});
            }
        }
    }
    MapData points, arcs;
    const std::vector<uint8_t> v1 = Asset(outlines, false), v2 = Asset(outlines, true);
    ASSERT_TRUE(LoadMapAsset(v1.data(), v1.size(), points, error)) << error;
    ASSERT_TRUE(LoadMapAsset(v2.data(), v2.size(), arcs, error)) << error;
    ExpectSameRings(world, points);
    ExpectSameRings(world, arcs);
    EXPECT_EQ(0, std::memcmp(committed.data(), kMapAssetMagic, 8)) << "the committed map is not in the arc layout";
}

TEST(MapArcs, DamagedArcsAreRefusedWithAMessage) {
    // One region, its high outline as given, no low outline rings, no neutral land.
    auto asset = [](const std::function<void(Bytes&)>& high, const std::function<void(Bytes&)>& low = [](Bytes& p) { p.U(0); }) {
        Bytes p;
        p.U(4).S(0).S(0).S(0).S(0).U(0).U(1).U(0).S(0).S(0).S(0).S(0).S(0).S(0).U(0);
        high(p);
        low(p);
        p.U(0).U(0);
        return Seal(p.b, true);
    };
    // A triangle as one closed arc: (0,0) (4,0) (0,4) (0,0).
    auto triangle = [](Bytes& p) { p.U(0).U(4).S(0).S(0).S(4).S(0).S(-4).S(4).S(0).S(-4); };
    struct Case {
        const char* what;
        std::function<void(Bytes&)> low;
        const char* expect;
    };
    const std::vector<Case> cases = {
        {"arc named before any is stored", [](Bytes& p) { p.U(1).U(1).U(0).U(1); }, "arc index out of range"},
        {"pieces that do not join",
         [&](Bytes& p) {
             p.U(1).U(2).U(0);
             triangle(p);
             p.U(0).U(2).S(9).S(9).S(1).S(0);
         },
         "do not join"},
        {"open ring", [](Bytes& p) { p.U(1).U(1).U(0).U(0).U(3).S(0).S(0).S(4).S(0).S(0).S(4); }, "do not close"},
        {"rotation past the ring",
         [&](Bytes& p) {
             p.U(1).U(1).U(3);
             triangle(p);
         },
         "bad ring rotation"},
        {"high ring thinned from nothing", [](Bytes& p) { p.U(1).U(0).U(0).U(0).U(0xFF); }, "bad thinned ring"},
        {"arc of one point", [](Bytes& p) { p.U(1).U(1).U(0).U(0).U(1).S(0).S(0); }, "fewer than two points"},
        {"a long arc named a hundred thousand times",
         [](Bytes& p) {
             p.U(2).U(1).U(0).U(0).U(100).S(0).S(0);
             for (int i = 0; i < 98; ++i) p.S(1).S(0);
             p.S(-98).S(0);
             p.U(100000).U(0);
             for (int i = 0; i < 100000; ++i) p.U(1);
         },
         "far longer than the asset"},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = asset(c.low);
        MapData m;
        std::string error;
        EXPECT_FALSE(LoadMapAsset(bytes.data(), bytes.size(), m, error)) << c.what;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
    }
    const std::vector<Case> thinned = {
        {"low ring thinned from a ring the high outline lacks", [](Bytes& p) { p.U(1).U(0).U(1).U(0).U(0xFF); }, "bad thinned ring"},
        {"low ring starting past the high ring", [](Bytes& p) { p.U(1).U(0).U(0).U(3).U(0xFF); }, "bad thinned ring"},
        {"low ring keeping two points", [](Bytes& p) { p.U(1).U(0).U(0).U(0).U(0x03); }, "bad thinned ring"},
    };
    for (const Case& c : thinned) {
        const std::vector<uint8_t> bytes = asset([&](Bytes& p) { p.U(1).U(1).U(0), triangle(p); }, c.low);
        MapData m;
        std::string error;
        EXPECT_FALSE(LoadMapAsset(bytes.data(), bytes.size(), m, error)) << c.what;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
    }
    // The triangle itself loads.
    const std::vector<uint8_t> good = asset(
        [&](Bytes& p) {
            p.U(1).U(1).U(1);
            triangle(p);
        },
        [](Bytes& p) { p.U(1).U(0).U(0).U(1).U(0x07); });
    MapData m;
    std::string error;
    ASSERT_TRUE(LoadMapAsset(good.data(), good.size(), m, error)) << error;
    EXPECT_EQ(m.regions[0].outline[DetailLow].points.size(), 3u);
    ASSERT_EQ(m.regions[0].outline[DetailHigh].points.size(), 3u);
    EXPECT_EQ(m.regions[0].outline[DetailHigh].points[0].x, 1.0f);  // rotated one point: (4, 0) first
}

}  // namespace
}  // namespace conquest
