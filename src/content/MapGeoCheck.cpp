// The geography checks. Outlines are read at high detail for bodies, crossings and sizes; the
// borders drawn (segments two outlines share) are compared with the table at both levels.
#include "content/MapGeoCheck.h"

#include "platform/Math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

namespace conquest {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGridCell = 64;  // map units per cell of the segment grid
constexpr double kShortestSlack = 0.5;  // map units: lines this close to the shortest count as shortest
// A sea link runs along a third region's coast when one of kHugSamples points of its shortest
// line lies nearer that region than kHugShare x its distance to the nearer end's region (the
// baker keeps its crossings to a half; this leaves it room).
constexpr int kHugSamples = 16;
constexpr double kHugShare = 0.45;
constexpr double kHugSlack = 0.05;

// Miller cylindrical projection of a latitude in degrees: a height in radians, zero at the equator
// and growing towards the poles. KmPerUnit holds its inverse, so the two formulas must change
// together.
double MillerY(double lat) { return 1.25 * std::log(std::tan(kPi / 4 + 0.4 * lat * kPi / 180)); }

// Latitude (radians) at height y: Miller cylindrical, the map's width for 360 degrees, y = 0 at
// 60 degrees south.
double LatAt(double mapWidth, double y) {
    double m = y * 2 * kPi / mapWidth + MillerY(-60.0);
    return 2.5 * std::atan(std::exp(0.8 * m)) - 5 * kPi / 8;
}

// Ground distance of one map unit east-west at height y (the smaller of the two scales).
double KmPerUnit(double mapWidth, double y) { return 40075.017 / mapWidth * std::cos(LatAt(mapWidth, y)); }

// One closed ring of an outline: the points from b up to but not including e, with the last joined
// back to the first. The pointer borrows from the MapData, which must outlive the ring. The area
// is signed, and the checks take positive as an outer ring and negative as a hole.
struct Ring {
    int owner;
    const MapOutline* o;
    uint32_t b, e;
    double area;
    double x0, y0, x1, y1;
};

MapPoint At(const Ring& r, uint32_t i) { return r.o->points[i]; }

// Squared distance from a point to the segment ab, with the nearest point returned in qx, qy. The
// projection t is clamped to 0..1, so a point beyond an end measures to that end: from (5, 3) to
// the segment (0, 0)-(2, 0), t = 2.5 becomes 1 and the result is 9 + 9 = 18. A segment of no
// length counts as its first point.
double SegDist2(double px, double py, MapPoint a, MapPoint b, double& qx, double& qy) {
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    qx = a.x + t * dx;
    qy = a.y + t * dy;
    return (px - qx) * (px - qx) + (py - qy) * (py - qy);
}

// A candidate line between two rings, point a on the first and point b on the second. The starting
// 1e300 means nothing was found; callers test for it with d2 >= 1e299.
struct Nearest {
    double d2 = 1e300;
    double ax = 0, ay = 0, bx = 0, by = 0;
};

// Nearest points of two rings, b moved right by `shift`; vertices farther than `limit` from the
// other ring's box are skipped.
void RingNearest(const Ring& a, const Ring& b, double shift, double limit, Nearest& best) {
    // Measures the vertices of p against the segments of q. Between rings that do not cross, the
    // shortest line has a vertex at one end at least, but on either ring, so both directions are
    // needed. The swapped flag keeps point a on the first ring whichever ring supplied the vertex.
    auto pass = [&](const Ring& p, double ps, const Ring& q, double qs, bool swapped) {
        for (uint32_t i = p.b; i < p.e; ++i) {
            double px = At(p, i).x + ps, py = At(p, i).y;
            // A vertex this far from the box is farther than limit from the ring inside it, so a
            // distance found within limit is the true minimum. A longer one may not be, because a
            // closer vertex could have been skipped.
            if (px < q.x0 + qs - limit || px > q.x1 + qs + limit || py < q.y0 - limit || py > q.y1 + limit) continue;
            for (uint32_t j = q.b; j < q.e; ++j) {
                MapPoint s = At(q, j), t = At(q, j + 1 < q.e ? j + 1 : q.b);
                s.x = float(s.x + qs);
                t.x = float(t.x + qs);
                double qx, qy;
                double d2 = SegDist2(px, py, s, t, qx, qy);
                if (d2 < best.d2) {
                    best.d2 = d2;
                    if (swapped) best = Nearest{d2, qx, qy, px, py};
                    else best = Nearest{d2, px, py, qx, qy};
                }
            }
        }
    };
    pass(a, 0, b, shift, false);
    // Both passes add the shift to b alone, so the points returned are in a's frame and the b
    // point may lie beyond the map's edge.
    pass(b, shift, a, 0, true);
}

// Calls f for each vertex of one ring and its nearest point on the other within `within`,
// until f returns true.
template <class F>
void ForNearPairs(const Ring& a, const Ring& b, double shift, double within, F&& f) {
    // Shared by both passes, so once f has returned true the second pass ends before its first
    // vertex.
    bool done = false;
    auto pass = [&](const Ring& p, double ps, const Ring& q, double qs, bool swapped) {
        for (uint32_t i = p.b; i < p.e && !done; ++i) {
            double px = At(p, i).x + ps, py = At(p, i).y;
            if (px < q.x0 + qs - within || px > q.x1 + qs + within || py < q.y0 - within || py > q.y1 + within) continue;
            for (uint32_t j = q.b; j < q.e && !done; ++j) {
                MapPoint s = At(q, j), t = At(q, j + 1 < q.e ? j + 1 : q.b);
                s.x = float(s.x + qs);
                t.x = float(t.x + qs);
                double qx, qy;
                double d2 = SegDist2(px, py, s, t, qx, qy);
                // Each segment in range is offered on its own, so f may see one vertex several
                // times with different end points.
                if (d2 > within * within) continue;
                done = swapped ? f(Nearest{d2, qx, qy, px, py}) : f(Nearest{d2, px, py, qx, qy});
            }
        }
    };
    pass(a, 0, b, shift, false);
    pass(b, shift, a, 0, true);
}

// Which side of the line ab the point c lies on: 1 for left with y upwards, -1 for right, 0 when
// the cross product is within 1e-9 of zero. For a (0, 0), b (1, 0) and c (0, 1) the product is 1,
// so the result is 1.
int Orient(double ax, double ay, double bx, double by, double cx, double cy) {
    double v = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return (v > 1e-9) - (v < -1e-9);
}

// True when the open segment pq crosses segment rs.
bool Crosses(double px, double py, double qx, double qy, MapPoint r, MapPoint s) {
    int o1 = Orient(px, py, qx, qy, r.x, r.y), o2 = Orient(px, py, qx, qy, s.x, s.y);
    int o3 = Orient(r.x, r.y, s.x, s.y, px, py), o4 = Orient(r.x, r.y, s.x, s.y, qx, qy);
    // A plain crossing: each segment has its ends strictly on opposite sides of the other.
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    // rs touches the inside of pq (a vertex on the line, away from its ends)
    auto inside = [&](double x, double y) {
        double dx = qx - px, dy = qy - py, len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((x - px) * dx + (y - py) * dy) / len2 : 0;
        // Leaves out the ends of pq, so a line that starts at a corner where its own coast meets a
        // third region's does not count as crossing that region.
        return t > 1e-6 && t < 1 - 1e-6;
    };
    return (o1 == 0 && o3 * o4 < 0 && inside(r.x, r.y)) || (o2 == 0 && o3 * o4 < 0 && inside(s.x, s.y));
}

// Even-odd test over all the listed rings together: a point in a hole is inside two rings, flips
// twice and comes out as outside. This does not depend on the direction the rings run in.
bool InsideRings(const std::vector<Ring>& rings, const std::vector<int>& ids, double x, double y) {
    bool in = false;
    for (int id : ids) {
        const Ring& r = rings[size_t(id)];
        // Skipping a ring by its box leaves the result alone, since a point outside the box would
        // flip an even number of times.
        if (x < r.x0 || x > r.x1 || y < r.y0 || y > r.y1) continue;
        for (uint32_t i = r.b; i < r.e; ++i) {
            MapPoint p = At(r, i), q = At(r, i + 1 < r.e ? i + 1 : r.b);
            // Comparing both ends with the same strict test counts a vertex at height y once, not
            // twice, and passes over level edges, so the division never meets a zero height.
            if ((p.y > y) != (q.y > y) && x < double(p.x) + (double(q.x) - p.x) * (y - p.y) / (double(q.y) - p.y)) in = !in;
        }
    }
    return in;
}

// Shortest distance from (px, py) to a ring, squared.
double RingDist2(const Ring& r, double px, double py) {
    double best = 1e300, qx, qy;
    for (uint32_t i = r.b; i < r.e; ++i) best = std::min(best, SegDist2(px, py, At(r, i), At(r, i + 1 < r.e ? i + 1 : r.b), qx, qy));
    return best;
}

struct Geo {
    const MapData& map;
    int owners;  // regions, then the neutral land
    std::vector<Ring> rings;
    std::vector<std::vector<int>> ownerRings;
    // Segment grid over all rings: cell -> (ring, first point of the segment).
    int cols = 0, rows = 0;
    // The segments of cell c are cellSegs[cellStart[c]] up to cellSegs[cellStart[c + 1]], which is
    // why there is one entry more than there are cells.
    std::vector<uint32_t> cellStart;
    std::vector<std::pair<int, uint32_t>> cellSegs;

    Geo(const MapData& m, int level) : map(m), owners(int(m.regions.size()) + 1) {
        ownerRings.resize(size_t(owners));
        for (int o = 0; o < owners; ++o) {
            // Neutral land takes the last owner number, equal to the region count, so callers
            // leave it out with owner < n.
            const MapOutline& out = o < owners - 1 ? m.regions[size_t(o)].outline[level] : m.neutral[level];
            for (size_t k = 0; k + 1 < out.ringStart.size(); ++k) {
                // The box starts inside out, so the first point sets all four sides.
                Ring r{o, &out, out.ringStart[k], out.ringStart[k + 1], 0, 1e300, 1e300, -1e300, -1e300};
                // Rings with fewer than three points or reaching past the point list are dropped,
                // so ring ids need not match positions in ringStart.
                if (r.e < r.b + 3 || r.e > out.points.size()) continue;
                for (uint32_t i = r.b; i < r.e; ++i) {
                    MapPoint p = At(r, i), q = At(r, i + 1 < r.e ? i + 1 : r.b);
                    // Shoelace sum: the unit square (0, 0), (1, 0), (1, 1), (0, 1) gives +1, and
                    // the same points in reverse give -1.
                    r.area += 0.5 * (double(p.x) * q.y - double(q.x) * p.y);
                    r.x0 = std::min(r.x0, double(p.x));
                    r.x1 = std::max(r.x1, double(p.x));
                    r.y0 = std::min(r.y0, double(p.y));
                    r.y1 = std::max(r.y1, double(p.y));
                }
                ownerRings[size_t(o)].push_back(int(rings.size()));
                rings.push_back(r);
            }
        }
    }

    // Lists each segment in all the cells its bounding box covers, then packs the lists into one
    // array. It appends to cellSegs, so it is to run once per Geo.
    void BuildGrid() {
        cols = int(std::ceil(map.boundsWidth / kGridCell)) + 2;
        rows = int(std::ceil(map.boundsHeight / kGridCell)) + 2;
        std::vector<std::pair<uint32_t, std::pair<int, uint32_t>>> entries;
        for (size_t k = 0; k < rings.size(); ++k) {
            const Ring& r = rings[k];
            for (uint32_t i = r.b; i < r.e; ++i) {
                MapPoint p = At(r, i), q = At(r, i + 1 < r.e ? i + 1 : r.b);
                int c0 = Col(std::min(p.x, q.x)), c1 = Col(std::max(p.x, q.x));
                int r0 = Row(std::min(p.y, q.y)), r1 = Row(std::max(p.y, q.y));
                for (int y = r0; y <= r1; ++y)
                    for (int x = c0; x <= c1; ++x) entries.push_back({uint32_t(y * cols + x), {int(k), i}});
            }
        }
        // Sorting by cell number puts the entries in the order the offsets below assume.
        std::sort(entries.begin(), entries.end());
        cellStart.assign(size_t(cols) * size_t(rows) + 1, 0);
        // Counts go one place up, so the running sum turns them into starts: cells holding 2, 0
        // and 3 segments give 0, 2, 2, 5.
        for (const auto& e : entries) ++cellStart[e.first + 1];
        for (size_t i = 1; i < cellStart.size(); ++i) cellStart[i] += cellStart[i - 1];
        for (const auto& e : entries) cellSegs.push_back(e.second);
    }
    // Clamping sends coordinates beyond the map to the edge cells, for segments and queried lines
    // alike, so a crossing outside the bounds still has both in one cell.
    int Col(double x) const { return std::max(0, std::min(cols - 1, RealToInt(std::floor(x / kGridCell)))); }
    int Row(double y) const { return std::max(0, std::min(rows - 1, RealToInt(std::floor(y / kGridCell)))); }

    // True when the line from p to q, between owners a and b, crosses or lies on anyone else's land.
    bool OverLand(double px, double py, double qx, double qy, int a, int b) const {
        return LandOn(px, py, qx, qy, a, b) >= 0;
    }
    // The first owner other than a and b whose land the line from p to q crosses or lies on, or -1.
    int LandOn(double px, double py, double qx, double qy, int a, int b) const {
        if (std::hypot(qx - px, qy - py) < 1e-6) return -1;  // the two touch
        int c0 = Col(std::min(px, qx)), c1 = Col(std::max(px, qx)), r0 = Row(std::min(py, qy)), r1 = Row(std::max(py, qy));
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) {
                size_t cell = size_t(y) * size_t(cols) + size_t(x);
                for (uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
                    const Ring& r = rings[size_t(cellSegs[k].first)];
                    // Leaving or reaching the coasts of a and b is not a fault. For two pieces of
                    // one region the caller passes that region twice.
                    if (r.owner == a || r.owner == b) continue;
                    uint32_t i = cellSegs[k].second;
                    if (Crosses(px, py, qx, qy, At(r, i), At(r, i + 1 < r.e ? i + 1 : r.b))) return r.owner;
                }
            }
        // A line wholly within another owner's land crosses none of its segments. With no crossing
        // found, the midpoint speaks for the whole line.
        double mx = (px + qx) * 0.5, my = (py + qy) * 0.5;
        for (int o = 0; o < owners; ++o)
            if (o != a && o != b && InsideRings(rings, ownerRings[size_t(o)], mx, my)) return o;
        return -1;
    }

    // The first region (below `regions`) other than a and b that the line from p (on a) to q
    // (on b) runs along: a point of the line nearer its coast than kHugShare x the distance to
    // the nearer of a and b. -1 when none.
    int HuggedBy(double px, double py, double qx, double qy, int a, int b, int regions) const {
        for (int k = 1; k < kHugSamples; ++k) {
            double t = double(k) / kHugSamples, x = px + (qx - px) * t, y = py + (qy - py) * t;
            double da = 1e300, db = 1e300;
            for (int id : ownerRings[size_t(a)]) da = std::min(da, RingDist2(rings[size_t(id)], x, y));
            for (int id : ownerRings[size_t(b)]) db = std::min(db, RingDist2(rings[size_t(id)], x, y));
            double limit = kHugShare * std::sqrt(std::min(da, db));
            if (!(limit > 0)) continue;
            int c0 = Col(x - limit), c1 = Col(x + limit), r0 = Row(y - limit), r1 = Row(y + limit);
            for (int row = r0; row <= r1; ++row)
                for (int col = c0; col <= c1; ++col) {
                    size_t cell = size_t(row) * size_t(cols) + size_t(col);
                    for (uint32_t s = cellStart[cell]; s < cellStart[cell + 1]; ++s) {
                        const Ring& r = rings[size_t(cellSegs[s].first)];
                        if (r.owner == a || r.owner == b || r.owner >= regions) continue;
                        uint32_t i = cellSegs[s].second;
                        double ex, ey;
                        if (SegDist2(x, y, At(r, i), At(r, i + 1 < r.e ? i + 1 : r.b), ex, ey) < limit * limit) return r.owner;
                    }
                }
        }
        return -1;
    }
};

// A segment's two quantised ends and the ring it came from. The ring takes part in the order but
// not in the match, which compares k alone.
struct SegKey {
    std::array<int64_t, 4> k;
    int ring;
    bool operator<(const SegKey& o) const { return k != o.k ? k < o.k : ring < o.ring; }
};

// Steps of 1/64 map unit, so ends that differ by float noise usually compare equal: 1.5 becomes
// 96.
int64_t Quant(float v) { return std::llround(double(v) * 64); }

// Pairs of rings that share a segment, with whether the owners differ.
std::vector<std::pair<int, int>> SharedSegments(const Geo& g) {
    std::vector<SegKey> keys;
    for (size_t k = 0; k < g.rings.size(); ++k) {
        const Ring& r = g.rings[k];
        for (uint32_t i = r.b; i < r.e; ++i) {
            MapPoint p = At(r, i), q = At(r, i + 1 < r.e ? i + 1 : r.b);
            std::array<int64_t, 2> a{Quant(p.x), Quant(p.y)}, b{Quant(q.x), Quant(q.y)};
            // Neighbouring outlines may run along their border in opposite directions; putting the
            // smaller end first gives both the same key.
            if (b < a) std::swap(a, b);
            keys.push_back(SegKey{{a[0], a[1], b[0], b[1]}, int(k)});
        }
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < keys.size();) {
        size_t j = i + 1;
        while (j < keys.size() && keys[j].k == keys[i].k) ++j;
        // All pairs in a run of equal keys are given, rings of one owner included, and a pair
        // comes back once per shared segment. Callers compare owners themselves and must bear
        // repeats.
        for (size_t u = i; u < j; ++u)
            for (size_t v = u + 1; v < j; ++v)
                if (keys[u].ring != keys[v].ring) out.push_back({keys[u].ring, keys[v].ring});
        i = j;
    }
    return out;
}

// Root of x in a union-find forest. Each step also points x at its grandparent, which shortens
// later searches, so the vector changes even on a lookup.
int Find(std::vector<int>& p, int x) {
    while (p[size_t(x)] != x) x = p[size_t(x)] = p[size_t(p[size_t(x)])];
    return x;
}

__attribute__((format(printf, 2, 3))) void Say(std::vector<std::string>& problems, const char* fmt, ...) {
    char buf[240];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    problems.push_back(buf);
}

}  // namespace

double MapKmBetween(double mapWidth, double ax, double ay, double bx, double by) {
    // East-west a unit spans cos(lat) of the equator's, north-south cos(0.8 lat): Miller
    // stretches latitude less than Mercator does.
    const double lat = LatAt(mapWidth, std::max(0.0, (ay + by) * 0.5)), unit = 40075.017 / mapWidth;
    return std::hypot((bx - ax) * unit * std::cos(lat), (by - ay) * unit * std::cos(0.8 * lat));
}

bool NameLooksLikeCode(const std::string& name) {
    if (name.empty()) return true;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if ((c >= '0' && c <= '9') || c == '(' || c == ')' || c == '[' || c == ']' || c == '_' || c == '/' || c == '?')
            return true;
        // Two capitals in a row are enough: "New York" passes, "USA" does not. Bytes outside ASCII
        // match none of these tests.
        if (i > 0 && c >= 'A' && c <= 'Z' && name[i - 1] >= 'A' && name[i - 1] <= 'Z') return true;
    }
    return false;
}

void CheckGeography(const MapData& map, const std::vector<int>& firstRegion, std::vector<std::string>& problems,
                    MapGeoFigures& fig) {
    fig = MapGeoFigures{};
    const int n = int(map.regions.size());
    const double W = map.boundsWidth;
    // Bounds no grid can cover are the map check's to report; nothing here is measured on them.
    if (!(W > 0 && W < 1e7 && map.boundsHeight > 0 && map.boundsHeight < 1e7)) return;
    std::vector<int> nationOf(size_t(n), -1);
    for (size_t i = 0; i < firstRegion.size(); ++i) {
        int last = i + 1 < firstRegion.size() ? firstRegion[i + 1] : n;
        for (int r = std::max(0, firstRegion[i]); r < std::min(n, last); ++r) nationOf[size_t(r)] = int(i);
    }
    auto linked = [&](int a, int b, bool& sea) {
        const MapRegion& g = map.regions[size_t(a)];
        for (size_t k = 0; k < g.neighbours.size(); ++k)
            if (g.neighbours[k] == b) {
                sea = k < g.seaLink.size() && g.seaLink[k];
                return true;
            }
        return false;
    };

    // Drawn borders against the table, at both levels.
    std::set<std::pair<int, int>> drawn;
    for (int level = 0; level < 2; ++level) {
        Geo g(map, level);
        std::set<std::pair<int, int>> pairs;
        for (const auto& [u, v] : SharedSegments(g)) {
            int a = g.rings[size_t(u)].owner, b = g.rings[size_t(v)].owner;
            if (a != b && a < n && b < n) pairs.insert({std::min(a, b), std::max(a, b)});
        }
        for (const auto& [a, b] : pairs) {
            bool sea = false;
            if (!linked(a, b, sea) || sea) {
                ++fig.missingBorders;
                Say(problems, "regions %d and %d share a drawn border, but the table has no land link", a, b);
                problems.back() += level == DetailLow ? " (low detail)" : " (high detail)";
            }
        }
        if (level == DetailHigh) drawn = pairs;
    }
    for (int a = 0; a < n; ++a) {
        const MapRegion& g = map.regions[size_t(a)];
        for (size_t k = 0; k < g.neighbours.size(); ++k) {
            int b = g.neighbours[k];
            if (b <= a || b >= n || (k < g.seaLink.size() && g.seaLink[k])) continue;
            if (!drawn.count({a, b})) {
                ++fig.landLinksUndrawn;
                Say(problems, "land link %d-%d: the outlines share no border", a, b);
            }
        }
    }

    Geo g(map, DetailHigh);
    // Bounds the overlap check already reports as too large to sample get no segment grid either.
    const double gridCells = (std::ceil(map.boundsWidth / kGridCell) + 2) * (std::ceil(map.boundsHeight / kGridCell) + 2);
    if (!(gridCells >= 1 && gridCells <= 1e8)) return;
    g.BuildGrid();
    auto km = [&](const Nearest& c) { return MapKmBetween(W, c.ax, c.ay, c.bx, c.by); };

    // Landmasses: rings joined by shared segments; a hole belongs to the outer ring around it.
    std::vector<int> parent(g.rings.size());
    for (size_t i = 0; i < parent.size(); ++i) parent[i] = int(i);
    for (int o = 0; o < g.owners; ++o)
        for (int h : g.ownerRings[size_t(o)]) {
            const Ring& hole = g.rings[size_t(h)];
            if (hole.area >= 0) continue;
            MapPoint p = At(hole, hole.b);
            for (int k : g.ownerRings[size_t(o)])
                if (g.rings[size_t(k)].area > 0 && InsideRings(g.rings, {k}, p.x, p.y)) {
                    parent[size_t(Find(parent, h))] = Find(parent, k);
                    break;
                }
        }
    std::vector<std::pair<int, int>> shared = SharedSegments(g);
    for (const auto& [u, v] : shared) parent[size_t(Find(parent, u))] = Find(parent, v);

    // Bodies: each region's rings, accepted from its largest outward. A nation's only region may
    // hold all of its nation's land (Gaza with the West Bank).
    std::vector<int> faulty(g.rings.size(), 0), mainRing(size_t(n), -1);
    for (int r = 0; r < n; ++r)
        for (int k : g.ownerRings[size_t(r)])
            if (g.rings[size_t(k)].area > 0 && (mainRing[size_t(r)] < 0 || g.rings[size_t(k)].area > g.rings[size_t(mainRing[size_t(r)])].area))
                mainRing[size_t(r)] = k;
    for (int r = 0; r < n; ++r) {
        int main = mainRing[size_t(r)];
        if (main < 0) continue;
        bool alone = (r == 0 || nationOf[size_t(r - 1)] != nationOf[size_t(r)]) &&
                     (r + 1 == n || nationOf[size_t(r + 1)] != nationOf[size_t(r)]);
        if (alone) continue;
        int home = Find(parent, main);
        std::vector<int> accepted{main}, open;
        for (int k : g.ownerRings[size_t(r)]) {
            if (k == main || g.rings[size_t(k)].area <= 0) continue;
            int land = Find(parent, k);
            int holder = -1;  // another region of the nation whose body is on that land
            if (land != home)
                for (int s = 0; s < n && holder < 0; ++s)
                    if (s != r && nationOf[size_t(s)] == nationOf[size_t(r)] && mainRing[size_t(s)] >= 0 &&
                        Find(parent, mainRing[size_t(s)]) == land)
                        holder = s;
            if (holder >= 0) {
                faulty[size_t(k)] = 2;
                ++fig.strayPieces;
                Say(problems, "region %d has a piece on the land of region %d's body", r, holder);
            } else {
                open.push_back(k);
            }
        }
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t i = 0; i < open.size(); ++i) {
                const Ring& piece = g.rings[size_t(open[i])];
                bool sameLand = Find(parent, open[i]) == home;
                double limitKm = sameLand ? kStraitKm : kIslandKm;
                double limit = limitKm / KmPerUnit(W, std::max(0.0, piece.y0));
                for (int a : accepted) {
                    Nearest nb;
                    RingNearest(piece, g.rings[size_t(a)], 0, limit, nb);
                    if (nb.d2 >= 1e299) continue;
                    if (km(nb) > limitKm) continue;
                    if (sameLand && g.OverLand(nb.ax, nb.ay, nb.bx, nb.by, r, r)) continue;
                    accepted.push_back(open[i]);
                    open.erase(open.begin() + long(i));
                    grew = true;
                    break;
                }
                if (grew) break;
            }
        }
        for (int k : open) {
            bool sameLand = Find(parent, k) == home;
            faulty[size_t(k)] = 1;
            (sameLand ? fig.piecesCutOff : fig.farIslands)++;
            const Ring& piece = g.rings[size_t(k)];
            char buf[240];
            std::snprintf(buf, sizeof buf, "region %d: piece at (%.0f, %.0f), %.1f units2, %s", r, piece.x0, piece.y0, piece.area,
                          sameLand ? "is cut off from its body on the same land" : "is an island too far from the rest");
            problems.push_back(buf);
        }
    }
    // Land links whose every shared segment lies on a faulty piece.
    std::map<std::pair<int, int>, bool> throughBody;
    for (const auto& [u, v] : shared) {
        int a = g.rings[size_t(u)].owner, b = g.rings[size_t(v)].owner;
        if (a == b || a >= n || b >= n) continue;
        auto key = std::make_pair(std::min(a, b), std::max(a, b));
        bool body = !faulty[size_t(u)] && !faulty[size_t(v)];
        throughBody[key] = throughBody[key] || body;
    }
    for (const auto& [pair, body] : throughBody)
        if (!body) {
            ++fig.linksThroughPieces;
            Say(problems, "land link %d-%d runs only through cut-off pieces", pair.first, pair.second);
        }

    // Sea links: the shortest crossing over water alone, along no third region's coast, and not
    // too long.
    std::vector<std::pair<double, std::pair<int, int>>> longLinks;  // every sea link, by its length
    for (int a = 0; a < n; ++a) {
        const MapRegion& reg = map.regions[size_t(a)];
        for (size_t k = 0; k < reg.neighbours.size(); ++k) {
            int b = reg.neighbours[k];
            if (b <= a || b >= n || k >= reg.seaLink.size() || !reg.seaLink[k]) continue;
            Nearest best;
            double bestShift = 0;
            for (double shift : {0.0, double(W), -double(W)}) {
                for (double limit = 64; best.d2 >= 1e299 || std::sqrt(best.d2) > limit; limit *= 4) {
                    Nearest nb;
                    for (int ra : g.ownerRings[size_t(a)])
                        for (int rb : g.ownerRings[size_t(b)]) RingNearest(g.rings[size_t(ra)], g.rings[size_t(rb)], shift, limit, nb);
                    if (nb.d2 < best.d2) {
                        best = nb;
                        bestShift = shift;
                    }
                    if (limit > 4 * W) break;
                }
            }
            double d = km(best);
            fig.longestSeaKm = std::max(fig.longestSeaKm, d);
            if (d > kMaxSeaKm) {
                ++fig.seaTooLong;
                Say(problems, "sea link %d-%d spans %.0f km of water", a, b, d);
            }
            // Across the map's edge the crossing is looked at from both sides. Of lines as short as
            // the shortest to within kShortestSlack, one over water alone is enough.
            auto landOn = [&](const Nearest& c) {
                int l = g.LandOn(c.ax, c.ay, c.bx, c.by, a, b);
                if (l < 0 && bestShift != 0) l = g.LandOn(c.ax - bestShift, c.ay, c.bx - bestShift, c.by, a, b);
                return l;
            };
            int land = landOn(best);
            if (land >= 0) {
                double within = std::sqrt(best.d2) + kShortestSlack;
                for (int ra : g.ownerRings[size_t(a)])
                    for (int rb : g.ownerRings[size_t(b)])
                        ForNearPairs(g.rings[size_t(ra)], g.rings[size_t(rb)], bestShift, within, [&](const Nearest& c) {
                            return landOn(c) < 0 ? (land = -1, true) : false;
                        });
            }
            if (bestShift == 0) {
                // Of the lines within kHugSlack of the shortest, one along no third coast is enough.
                int third = g.HuggedBy(best.ax, best.ay, best.bx, best.by, a, b, n);
                if (third >= 0) {
                    double within = std::sqrt(best.d2) * (1 + kHugSlack) + kShortestSlack;
                    for (int ra : g.ownerRings[size_t(a)])
                        for (int rb : g.ownerRings[size_t(b)])
                            ForNearPairs(g.rings[size_t(ra)], g.rings[size_t(rb)], 0, within, [&](const Nearest& c) {
                                return g.HuggedBy(c.ax, c.ay, c.bx, c.by, a, b, n) < 0 ? (third = -1, true) : false;
                            });
                }
                // A row's only second entry may (Port Moresby's region reaches nothing else): told.
                bool needed = map.regions[size_t(a)].neighbours.size() <= 2 || map.regions[size_t(b)].neighbours.size() <= 2;
                if (third >= 0 && needed) {
                    ++fig.seaHuggingNeeded;
                } else if (third >= 0) {
                    ++fig.seaHugging;
                    Say(problems, "sea link %d-%d runs along region %d's coast", a, b, third);
                }
            }
            longLinks.push_back({d, {a, b}});
            if (land >= 0) {
                ++fig.seaOverLand;
                char buf[240];
                std::snprintf(buf, sizeof buf,
                              "sea link %d-%d: the shortest crossing, (%.1f, %.1f) to (%.1f, %.1f), runs over other land (%d's)",
                              a, b, best.ax, best.ay, best.bx, best.by, land);
                problems.push_back(buf);
            }
        }
    }

    // A crossing over kLongSeaKm joins what nothing shorter joins (New Zealand to Australia).
    {
        std::vector<int> part(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) part[size_t(i)] = i;
        for (int a = 0; a < n; ++a) {
            const MapRegion& reg = map.regions[size_t(a)];
            for (size_t k = 0; k < reg.neighbours.size(); ++k) {
                int b = reg.neighbours[k];
                if (b < 0 || b >= n) continue;
                bool sea = k < reg.seaLink.size() && reg.seaLink[k];
                bool shortLink = !sea;
                for (const auto& [len, pair] : longLinks)
                    if (pair == std::make_pair(std::min(a, b), std::max(a, b))) shortLink = len <= kLongSeaKm;
                if (shortLink) part[size_t(Find(part, a))] = Find(part, b);
            }
        }
        std::sort(longLinks.begin(), longLinks.end());
        for (const auto& [len, pair] : longLinks) {
            if (len > fig.longestSeaKm - 1e-9) fig.longestSea = pair;
            if (len <= kLongSeaKm) continue;
            if (Find(part, pair.first) == Find(part, pair.second)) {
                ++fig.seaNeedless;
                Say(problems, "sea link %d-%d spans %.0f km where shorter crossings join the two", pair.first, pair.second, len);
            }
        }
    }

    // Names: real, and one of a kind within a nation.
    std::map<std::pair<int, std::string>, int> seen;
    for (int r = 0; r < n; ++r) {
        const std::string& name = map.regions[size_t(r)].name;
        if (NameLooksLikeCode(name)) {
            ++fig.badNames;
            Say(problems, "region %d's name reads as a code", r);
            problems.back() += ": \"" + name + "\"";
        }
        auto [it, fresh] = seen.insert({{nationOf[size_t(r)], name}, r});
        if (!fresh) {
            ++fig.badNames;
            Say(problems, "regions %d and %d of one nation share a name", it->second, r);
            problems.back() += ": \"" + name + "\"";
        }
    }

    // Tap size: the circle around the label anchor, at the closest zoom.
    fig.smallestTapPx = 1e300;
    for (int r = 0; r < n; ++r) {
        const MapRegion& reg = map.regions[size_t(r)];
        double best = 1e300;
        for (int k : g.ownerRings[size_t(r)]) {
            const Ring& ring = g.rings[size_t(k)];
            for (uint32_t i = ring.b; i < ring.e; ++i) {
                double qx, qy;
                best = std::min(best, SegDist2(reg.labelX, reg.labelY, At(ring, i), At(ring, i + 1 < ring.e ? i + 1 : ring.b), qx, qy));
            }
        }
        double px = 2 * std::sqrt(best) * kClosestZoomPxPerUnit;
        fig.smallestTapPx = std::min(fig.smallestTapPx, px);
        fig.under20Px += px < 20;
        if (px < kMinTapPx) {
            ++fig.tooSmall;
            char buf[120];
            std::snprintf(buf, sizeof buf, "region %d is %.1f px across at the closest zoom", r, px);
            problems.push_back(buf);
        }
    }
}

}  // namespace conquest
