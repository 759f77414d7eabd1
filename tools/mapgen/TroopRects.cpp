// Troop rectangles: start-up troops follow a region's rectangle, so each region gets one of its
// main body and the islands near it, leaving out a far chain (Kyushu without the Ryukyus). The
// image rectangle stays the bounds of the whole outline, for hit tests and culling.
#include <algorithm>
#include <cstdio>

#include "Cells.h"
#include "mapgen.h"

namespace mapgen {

namespace {

// An island this close to the main body counts in the troop rectangle, measured to the main body
// itself (not chained from island to island, or a chain would walk the whole way out).
constexpr double kNearIslandKm = 100;

double SignedArea2(const IRing& r) {
    double a2 = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        const IPt& p = r[i];
        const IPt& q = r[(i + 1) % r.size()];
        a2 += double(p.x) * q.y - double(q.x) * p.y;
    }
    return a2;
}

Geom RingPolygon(const IRing& r) {
    GEOSCoordSequence* seq = GEOSCoordSeq_create(unsigned(r.size() + 1), 2);
    for (size_t i = 0; i <= r.size(); ++i) {
        const IPt& p = r[i % r.size()];
        GEOSCoordSeq_setXY(seq, unsigned(i), double(p.x) / kQuantum, double(p.y) / kQuantum);
    }
    return Valid(Own(GEOSGeom_createPolygon(GEOSGeom_createLinearRing(seq), nullptr, 0)));
}

void Grow(TroopRect& t, const IRing& r) {
    for (const IPt& p : r) {
        t.x0 = std::min<int64_t>(t.x0, p.x);
        t.y0 = std::min<int64_t>(t.y0, p.y);
        t.x1 = std::max<int64_t>(t.x1, p.x);
        t.y1 = std::max<int64_t>(t.y1, p.y);
    }
}

}  // namespace

std::vector<TroopRect> BuildTroopRects(const Topology& topo, std::string& log) {
    std::vector<TroopRect> out(kRegionCount);
    for (int r = 0; r < kRegionCount; ++r) {
        const IOutline& o = topo.high[size_t(r)];
        std::vector<size_t> shells;
        size_t main = SIZE_MAX;
        for (size_t k = 0; k < o.size(); ++k) {
            if (SignedArea2(o[k]) <= 0) continue;  // holes lie inside a shell
            shells.push_back(k);
            if (main == SIZE_MAX || SignedArea2(o[k]) > SignedArea2(o[main])) main = k;
        }
        TroopRect& t = out[size_t(r)];
        if (main == SIZE_MAX) continue;
        Grow(t, o[main]);
        Geom body = RingPolygon(o[main]);
        int left = 0;
        for (size_t k : shells) {
            if (k == main) continue;
            Geom island = RingPolygon(o[k]);
            if (DistanceKm(body.get(), island.get()) <= kNearIslandKm) Grow(t, o[k]);
            else ++left;
        }
        if (left > 0) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "region %d: %d far island(s) left out of its troop rectangle\n", r, left);
            log += buf;
        }
    }
    return out;
}

}  // namespace mapgen
