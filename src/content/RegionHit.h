// Which region is under a point: the even-odd rule over a region's outline rings, and for a
// finger, a reach that prefers the region whose troop label is nearest when several small
// regions lie under it. Hosts ask through RegionAt (the browser: cq_region_at); the map checker
// uses the same crossing walk for its inside test and raster.
#pragma once

#include <cstdint>

#include "content/MapData.h"

namespace conquest {

// Calls f(x) for each edge of `o` that crosses the line at height y. Edge endpoints are taken in a
// fixed order so that two outlines sharing an edge always put a point on it on exactly one side.
template <class F>
void ForEachCrossing(const MapOutline& o, double y, F&& f) {
    for (size_t k = 0; k + 1 < o.ringStart.size(); ++k) {
        const uint32_t b = o.ringStart[k], e = o.ringStart[k + 1];
        for (uint32_t i = b; i < e; ++i) {
            MapPoint p = o.points[i], q = o.points[i + 1 < e ? i + 1 : b];
            if (q.y < p.y || (q.y == p.y && q.x < p.x)) {
                const MapPoint t = p;
                p = q;
                q = t;
            }
            if ((p.y > y) != (q.y > y)) f(double(p.x) + (double(q.x) - p.x) * (y - p.y) / (double(q.y) - p.y));
        }
    }
}

// Even-odd over every ring: a hole is outside, an island in the hole inside again.
bool OutlineContains(const MapOutline& o, double x, double y);

// Distance from the point to the nearest edge of the outline (infinite for an empty one).
double OutlineEdgeDistance(const MapOutline& o, double x, double y);

// The region at world point (x, y), or -1, on the outlines of `detail`. `tolerance` (world units)
// is how far a finger reaches; a region containing the point wins unless it is small (both sides
// of its box under `small`), in which case every region within reach competes and the nearest
// label wins.
int32_t RegionAt(const MapData& map, double x, double y, double tolerance = 0, double small = 0,
                 MapDetail detail = DetailHigh);

}  // namespace conquest
