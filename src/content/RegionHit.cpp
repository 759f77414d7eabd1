/*
 * Finds the region under a point in up to two passes. The first takes the lowest-numbered region
 * whose box and outline hold the point. The second runs only with a positive tolerance, when the
 * first found nothing or a small region, and picks by distance to the label among the regions
 * within reach.
 */
#include "content/RegionHit.h"

#include <cmath>
#include <limits>

namespace conquest {

namespace {

struct Box {
    double minX, minY, maxX, maxY;
};

Box BoxOf(const MapRegion& g) {
    return {double(g.centerX) - g.width / 2.0, double(g.centerY) - g.height / 2.0, double(g.centerX) + g.width / 2.0,
            double(g.centerY) + g.height / 2.0};
}

bool Contains(const MapRegion& g, MapDetail detail, double x, double y) {
    const Box b = BoxOf(g);
    if (x < b.minX || x > b.maxX || y < b.minY || y > b.maxY) return false;
    return OutlineContains(g.outline[detail], x, y);
}

}  // namespace

bool OutlineContains(const MapOutline& o, double x, double y) {
    bool in = false;
    // Counts the crossings to the right of x: with crossings at 10 and 20, x = 15 flips once and
    // is inside, x = 5 flips twice and is outside.
    ForEachCrossing(o, y, [&](double xi) {
        if (x < xi) in = !in;
    });
    return in;
}

double OutlineEdgeDistance(const MapOutline& o, double x, double y) {
    double best = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k + 1 < o.ringStart.size(); ++k) {
        const uint32_t b = o.ringStart[k], e = o.ringStart[k + 1];
        for (uint32_t i = b; i < e; ++i) {
            const MapPoint p = o.points[i == b ? e - 1 : i - 1], q = o.points[i];
            const double dx = double(q.x) - p.x, dy = double(q.y) - p.y, len2 = dx * dx + dy * dy;
            // A repeated point makes an edge of length zero; t = 0 then measures to that point
            // instead of dividing by zero.
            double t = len2 > 0 ? ((x - p.x) * dx + (y - p.y) * dy) / len2 : 0;
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            const double ex = p.x + t * dx - x, ey = p.y + t * dy - y, d = ex * ex + ey * ey;
            if (d < best) best = d;
        }
    }
    return std::sqrt(best);
}

int32_t RegionAt(const MapData& map, double x, double y, double tolerance, double small, MapDetail detail) {
    const int32_t n = int32_t(map.regions.size());
    int32_t inside = -1;
    for (int32_t r = 0; r < n && inside < 0; ++r)
        if (Contains(map.regions[size_t(r)], detail, x, y)) inside = r;
    if (!(tolerance > 0)) return inside;
    if (inside >= 0) {
        const Box b = BoxOf(map.regions[size_t(inside)]);
        if (b.maxX - b.minX >= small || b.maxY - b.minY >= small) return inside;
    }
    int32_t best = -1;
    double bestD = std::numeric_limits<double>::infinity();
    for (int32_t r = 0; r < n; ++r) {
        const MapRegion& g = map.regions[size_t(r)];
        const Box b = BoxOf(g);
        if (x < b.minX - tolerance || x > b.maxX + tolerance || y < b.minY - tolerance || y > b.maxY + tolerance) continue;
        // The region holding the point skips the edge test, since its middle may lie further than
        // the tolerance from its outline.
        if (r != inside && OutlineEdgeDistance(g.outline[detail], x, y) > tolerance) continue;
        const double d = std::hypot(double(g.labelX) - x, double(g.labelY) - y);
        if (d < bestD) {
            bestD = d;
            best = r;
        }
    }
    return best;
}

}  // namespace conquest
