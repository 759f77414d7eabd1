// Ear-clipping triangulation of polygons with holes, for hosts that draw filled regions as
// triangles. Holes are joined to their outer ring by a bridge to the nearest visible point of
// the ring, then ears are clipped; where a ring is not simple the clipper still finishes, curing
// small self-intersections and splitting what is left, so every ring gives triangles.
#pragma once

#include <cstdint>
#include <vector>

#include "content/MapData.h"

namespace conquest {

// Triangles of one outer ring and its holes, as indices into `points`. `outer` is [begin, end) of
// the outer ring; each hole the same. Appends 3 indices a triangle to `out`.
void EarcutRing(const std::vector<MapPoint>& points, uint32_t outerBegin, uint32_t outerEnd,
                const std::vector<std::pair<uint32_t, uint32_t>>& holes, std::vector<uint32_t>& out);

// A whole outline, filled by the even-odd rule (outer rings counter-clockwise, holes clockwise):
// each hole goes to the smallest outer ring holding it. Indices into o.points.
void TriangulateOutline(const MapOutline& o, std::vector<uint32_t>& out);

}  // namespace conquest
