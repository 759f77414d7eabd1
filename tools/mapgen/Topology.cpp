// Turns the region shapes into one planar coverage on the quantised grid, cuts its boundaries
// into arcs between junctions, simplifies each arc once per detail level and rebuilds every
// outline from the arcs, so neighbours share their borders exactly at both levels.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "mapgen.h"

namespace mapgen {

namespace {

// Douglas-Peucker tolerances in map units. Low: a whole-world view is about 17 units a pixel.
constexpr double kLowTolerance = 6.0;
constexpr double kHighTolerance = 0.6;
// An arc is never simplified by more than this share of the square root of its smaller side's area.
constexpr double kRelativeTolerance = 0.05;
// Islands smaller than this (units squared) vanish at low detail.
constexpr double kLowMinIsland = 8.0;
// Low and high detail areas of a region agree within this share.
constexpr double kAreaAgreement = 0.04;
// Unowned faces smaller than this, mostly enclosed by land, are slivers between inputs.
constexpr double kSliverArea = 40.0;

struct Seg {
    IPt a, b;  // the face's interior on the left
    int face;
};

struct Arc {
    std::vector<IPt> pts;  // first == last for a closed loop
    int left, right;       // owners on each side (kSea for water)
    bool loop;
};

double RingArea2(const IRing& r) {  // twice the signed area, in quanta squared
    double s = 0;
    for (size_t i = 0, n = r.size(); i < n; ++i) {
        const IPt& p = r[i];
        const IPt& q = r[(i + 1) % n];
        s += double(p.x) * q.y - double(q.x) * p.y;
    }
    return s;
}

IRing RingFrom(const GEOSGeometry* ring) {
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq(ring);
    unsigned n = 0;
    GEOSCoordSeq_getSize(seq, &n);
    IRing out;
    for (unsigned i = 0; i + 1 < n; ++i) {  // the closing point repeats the first
        double x, y;
        GEOSCoordSeq_getXY(seq, i, &x, &y);
        IPt p{int32_t(std::llround(x * kQuantum)), int32_t(std::llround(y * kQuantum))};
        if (out.empty() || out.back() != p) out.push_back(p);
    }
    while (out.size() > 1 && out.front() == out.back()) out.pop_back();
    return out;
}

double PerpDistance(const IPt& p, const IPt& a, const IPt& b) {
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double len2 = dx * dx + dy * dy;
    double px = double(p.x) - a.x, py = double(p.y) - a.y;
    if (len2 == 0) return std::sqrt(px * px + py * py);
    double t = (px * dx + py * dy) / len2;
    t = std::max(0.0, std::min(1.0, t));
    double ex = px - t * dx, ey = py - t * dy;
    return std::sqrt(ex * ex + ey * ey);
}

void DouglasPeucker(const std::vector<IPt>& pts, size_t i, size_t j, double tol, std::vector<bool>& keep) {
    if (j <= i + 1) return;
    double best = -1;
    size_t bi = i;
    for (size_t k = i + 1; k < j; ++k) {
        double d = PerpDistance(pts[k], pts[i], pts[j]);
        if (d > best) {
            best = d;
            bi = k;
        }
    }
    if (best > tol) {
        keep[bi] = true;
        DouglasPeucker(pts, i, bi, tol, keep);
        DouglasPeucker(pts, bi, j, tol, keep);
    }
}

// Simplifies an arc with its ends fixed; a loop keeps at least a triangle.
std::vector<IPt> Simplify(const Arc& arc, double tolQuanta) {
    const std::vector<IPt>& p = arc.pts;
    std::vector<bool> keep(p.size(), false);
    keep.front() = keep.back() = true;
    if (!arc.loop) {
        DouglasPeucker(p, 0, p.size() - 1, tolQuanta, keep);
    } else {
        size_t far = 0;
        double best = -1;
        for (size_t k = 1; k + 1 < p.size(); ++k) {
            double d = PerpDistance(p[k], p[0], p[0]);
            if (d > best) {
                best = d;
                far = k;
            }
        }
        keep[far] = true;
        DouglasPeucker(p, 0, far, tolQuanta, keep);
        DouglasPeucker(p, far, p.size() - 1, tolQuanta, keep);
        int kept = 0;
        for (bool k : keep) kept += k;
        if (kept < 4) {  // start, far, start: add the point farthest from that chord on each side
            for (auto [i, j] : {std::pair<size_t, size_t>{0, far}, std::pair<size_t, size_t>{far, p.size() - 1}}) {
                double d = -1;
                size_t bk = i;
                for (size_t k = i + 1; k < j; ++k) {
                    double e = PerpDistance(p[k], p[0], p[far]);
                    if (e > d) {
                        d = e;
                        bk = k;
                    }
                }
                if (bk != i) keep[bk] = true;
            }
        }
    }
    std::vector<IPt> out;
    for (size_t k = 0; k < p.size(); ++k)
        if (keep[k]) out.push_back(p[k]);
    return out;
}

double ArcLength(const std::vector<IPt>& p) {
    double s = 0;
    for (size_t i = 1; i < p.size(); ++i) s += std::hypot(double(p[i].x) - p[i - 1].x, double(p[i].y) - p[i - 1].y);
    return s / kQuantum;
}

// Chains the arcs that have `owner` on their left (reversed where it is on their right) into rings.
IOutline BuildRings(const std::vector<std::vector<IPt>>& arcPts, const std::vector<Arc>& arcs,
                    const std::vector<int>& ownerArcs, int owner) {
    struct Use {
        std::vector<IPt> pts;
        bool used = false;
    };
    std::vector<Use> uses;
    for (int a : ownerArcs) {
        if (arcPts[size_t(a)].empty()) continue;  // dropped at this level
        Use u;
        u.pts = arcPts[size_t(a)];
        if (arcs[size_t(a)].right == owner) std::reverse(u.pts.begin(), u.pts.end());
        uses.push_back(std::move(u));
    }
    std::map<IPt, std::vector<size_t>> starts;
    for (size_t i = 0; i < uses.size(); ++i) starts[uses[i].pts.front()].push_back(i);
    IOutline rings;
    for (size_t i = 0; i < uses.size(); ++i) {
        if (uses[i].used) continue;
        IRing ring;
        size_t cur = i;
        IPt start = uses[i].pts.front();
        for (;;) {
            Use& u = uses[cur];
            u.used = true;
            for (size_t k = 0; k + 1 < u.pts.size(); ++k) ring.push_back(u.pts[k]);
            IPt end = u.pts.back();
            if (end == start) break;
            size_t next = SIZE_MAX;
            for (size_t c : starts[end])
                if (!uses[c].used) {
                    next = c;
                    break;
                }
            if (next == SIZE_MAX) break;  // cannot happen on a closed boundary
            cur = next;
        }
        IRing clean;
        for (const IPt& p : ring)
            if (clean.empty() || clean.back() != p) clean.push_back(p);
        while (clean.size() > 1 && clean.front() == clean.back()) clean.pop_back();
        if (clean.size() >= 3 && RingArea2(clean) != 0) rings.push_back(std::move(clean));
    }
    return rings;
}

// True when segments pq and rs cross or overlap anywhere but at a shared end point.
bool SegmentsClash(const IPt& p, const IPt& q, const IPt& r, const IPt& s) {
    auto orient = [](const IPt& a, const IPt& b, const IPt& c) {
        double v = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        return (v > 0) - (v < 0);
    };
    auto onSeg = [](const IPt& a, const IPt& b, const IPt& c) {  // c on ab, given collinear
        return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
               c.y <= std::max(a.y, b.y);
    };
    int o1 = orient(p, q, r), o2 = orient(p, q, s), o3 = orient(r, s, p), o4 = orient(r, s, q);
    bool sharedEnd = p == r || p == s || q == r || q == s;
    if (o1 != o2 && o3 != o4 && o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0) return true;
    if (sharedEnd) {
        // Sharing an end is fine unless the two run along each other.
        if (o1 == 0 && o2 == 0) {
            int inner = 0;
            inner += (r != p && r != q && onSeg(p, q, r));
            inner += (s != p && s != q && onSeg(p, q, s));
            inner += (p != r && p != s && onSeg(r, s, p));
            inner += (q != r && q != s && onSeg(r, s, q));
            return inner > 0;
        }
        return false;
    }
    return (o1 == 0 && onSeg(p, q, r)) || (o2 == 0 && onSeg(p, q, s)) || (o3 == 0 && onSeg(r, s, p)) ||
           (o4 == 0 && onSeg(r, s, q));
}

// Arcs whose simplified lines clash with another arc or with themselves.
std::vector<bool> ClashingArcs(const std::vector<std::vector<IPt>>& arcPts) {
    const int64_t cell = 64 * kQuantum;
    std::map<std::pair<int64_t, int64_t>, std::vector<std::pair<int, int>>> grid;
    for (size_t a = 0; a < arcPts.size(); ++a)
        for (size_t i = 0; i + 1 < arcPts[a].size(); ++i) {
            const IPt& p = arcPts[a][i];
            const IPt& q = arcPts[a][i + 1];
            for (int64_t gx = std::min(p.x, q.x) / cell; gx <= std::max(p.x, q.x) / cell; ++gx)
                for (int64_t gy = std::min(p.y, q.y) / cell; gy <= std::max(p.y, q.y) / cell; ++gy)
                    grid[{gx, gy}].push_back({int(a), int(i)});
        }
    std::vector<bool> clash(arcPts.size(), false);
    for (const auto& [key, list] : grid)
        for (size_t u = 0; u < list.size(); ++u)
            for (size_t v = u + 1; v < list.size(); ++v) {
                auto [a, i] = list[u];
                auto [b, j] = list[v];
                if (a == b && std::abs(i - j) <= 1) continue;
                const std::vector<IPt>& pa = arcPts[size_t(a)];
                const std::vector<IPt>& pb = arcPts[size_t(b)];
                if (a == b && pa.front() == pa.back() && std::abs(i - j) == int(pa.size()) - 2) continue;
                if (SegmentsClash(pa[size_t(i)], pa[size_t(i) + 1], pb[size_t(j)], pb[size_t(j) + 1]))
                    clash[size_t(a)] = clash[size_t(b)] = true;
            }
    return clash;
}

}  // namespace

bool BuildTopology(const Partition& part, Topology& out, std::string& error) {
    const int owners = kRegionCount + 1;
    std::vector<const GEOSGeometry*> shapes(static_cast<size_t>(owners), nullptr);
    for (int r = 0; r < kRegionCount; ++r) shapes[size_t(r)] = part.regions[size_t(r)].shape.get();
    shapes[kNeutralOwner] = part.neutral.get();

    // 1. Node all boundaries together on the grid and polygonize them into faces.
    std::vector<Geom> lines;
    for (const GEOSGeometry* g : shapes)
        if (g) lines.push_back(Own(GEOSBoundary(g)));
    Geom all = Collect(lines);
    Geom noded = Own(GEOSUnaryUnionPrec(all.get(), 1.0 / kQuantum));
    if (!noded) {
        error = "noding failed";
        return false;
    }
    const GEOSGeometry* nodedPtr = noded.get();
    Geom faces = Own(GEOSPolygonize(&nodedPtr, 1));
    int faceCount = GEOSGetNumGeometries(faces.get());
    std::fprintf(stderr, "topology: %d faces\n", faceCount);

    // 2. Each face belongs to the owner whose shape contains an interior point of it.
    std::vector<const GEOSPreparedGeometry*> prep(static_cast<size_t>(owners), nullptr);
    std::vector<std::array<double, 4>> env(static_cast<size_t>(owners));
    for (int o = 0; o < owners; ++o) {
        if (!shapes[size_t(o)]) continue;
        prep[size_t(o)] = GEOSPrepare(shapes[size_t(o)]);
        GEOSGeom_getXMin(shapes[size_t(o)], &env[size_t(o)][0]);
        GEOSGeom_getYMin(shapes[size_t(o)], &env[size_t(o)][1]);
        GEOSGeom_getXMax(shapes[size_t(o)], &env[size_t(o)][2]);
        GEOSGeom_getYMax(shapes[size_t(o)], &env[size_t(o)][3]);
    }
    std::vector<int> faceOwner(static_cast<size_t>(faceCount), kSea);
    std::vector<double> faceArea(static_cast<size_t>(faceCount), 0);
    std::vector<Seg> segs;
    int multiOwned = 0;
    for (int f = 0; f < faceCount; ++f) {
        const GEOSGeometry* face = GEOSGetGeometryN(faces.get(), f);
        faceArea[size_t(f)] = Area(face);
        Geom pt = Own(GEOSPointOnSurface(face));
        double x = 0, y = 0;
        GEOSGeomGetX(pt.get(), &x);
        GEOSGeomGetY(pt.get(), &y);
        int found = 0;
        for (int o = 0; o < owners; ++o) {
            if (!prep[size_t(o)]) continue;
            const auto& e = env[size_t(o)];
            if (x < e[0] || x > e[2] || y < e[1] || y > e[3]) continue;
            if (GEOSPreparedContains(prep[size_t(o)], pt.get())) {
                if (found++ == 0) faceOwner[size_t(f)] = o;
            }
        }
        if (found > 1) ++multiOwned;
        // Rings with the face on the left: shell counter-clockwise, holes clockwise.
        int holes = GEOSGetNumInteriorRings(face);
        for (int k = -1; k < holes; ++k) {
            IRing ring = RingFrom(k < 0 ? GEOSGetExteriorRing(face) : GEOSGetInteriorRingN(face, k));
            if (ring.size() < 3) continue;
            double a2 = RingArea2(ring);
            if ((k < 0) != (a2 > 0)) std::reverse(ring.begin(), ring.end());
            for (size_t i = 0; i < ring.size(); ++i) segs.push_back(Seg{ring[i], ring[(i + 1) % ring.size()], f});
        }
    }
    for (const GEOSPreparedGeometry* p : prep)
        if (p) GEOSPreparedGeom_destroy(p);

    // 3. Pair each segment with its twin on the other side.
    auto key = [](const Seg& s) { return s.a < s.b ? std::make_pair(s.a, s.b) : std::make_pair(s.b, s.a); };
    std::sort(segs.begin(), segs.end(), [&](const Seg& p, const Seg& q) {
        auto kp = key(p), kq = key(q);
        if (kp != kq) return kp < kq;
        return p.face < q.face;
    });
    struct Edge {
        IPt a, b;      // oriented with face fa on the left
        int fa, fb;    // fb = -1 when nothing is on the other side
    };
    std::vector<Edge> edges;
    for (size_t i = 0; i < segs.size();) {
        size_t j = i + 1;
        while (j < segs.size() && key(segs[j]) == key(segs[i])) ++j;
        Edge e{segs[i].a, segs[i].b, segs[i].face, j > i + 1 ? segs[i + 1].face : -1};
        edges.push_back(e);
        i = j;
    }

    // 4. Slivers: small unowned faces enclosed mostly by land join the owner they share most with.
    {
        std::vector<std::map<int, double>> around(static_cast<size_t>(faceCount));
        for (const Edge& e : edges) {
            double len = std::hypot(double(e.b.x) - e.a.x, double(e.b.y) - e.a.y);
            int oa = faceOwner[size_t(e.fa)], ob = e.fb < 0 ? kSea : faceOwner[size_t(e.fb)];
            if (oa == kSea && faceArea[size_t(e.fa)] < kSliverArea) around[size_t(e.fa)][ob] += len;
            if (e.fb >= 0 && ob == kSea && faceArea[size_t(e.fb)] < kSliverArea) around[size_t(e.fb)][oa] += len;
        }
        int filled = 0;
        for (int f = 0; f < faceCount; ++f) {
            if (faceOwner[size_t(f)] != kSea || faceArea[size_t(f)] >= kSliverArea) continue;
            double total = 0, sea = 0, best = 0;
            int bestOwner = kSea;
            for (const auto& [o, len] : around[size_t(f)]) {
                total += len;
                if (o == kSea)
                    sea += len;
                else if (len > best) {
                    best = len;
                    bestOwner = o;
                }
            }
            if (bestOwner != kSea && sea < 0.25 * total) {
                faceOwner[size_t(f)] = bestOwner;
                ++filled;
            }
        }
        std::fprintf(stderr, "topology: %d faces in two shapes, %d slivers filled\n", multiOwned, filled);
    }

    // 5. Boundary edges between different owners, oriented with the lower owner on the left.
    struct BEdge {
        IPt a, b;
        int left, right;
    };
    std::vector<BEdge> bedges;
    for (const Edge& e : edges) {
        int oa = faceOwner[size_t(e.fa)], ob = e.fb < 0 ? kSea : faceOwner[size_t(e.fb)];
        if (oa == ob) continue;
        if (oa == kSea || (ob != kSea && ob < oa))
            bedges.push_back(BEdge{e.b, e.a, ob, oa});
        else
            bedges.push_back(BEdge{e.a, e.b, oa, ob});
    }

    // 6. Cut the boundary network into arcs at junctions (and where the owner pair changes).
    std::map<IPt, std::vector<int>> incident;
    for (size_t i = 0; i < bedges.size(); ++i) {
        incident[bedges[i].a].push_back(int(i));
        incident[bedges[i].b].push_back(int(i));
    }
    auto isNode = [&](const IPt& v) {
        const std::vector<int>& inc = incident[v];
        if (inc.size() != 2) return true;
        const BEdge& p = bedges[size_t(inc[0])];
        const BEdge& q = bedges[size_t(inc[1])];
        return !(p.left == q.left && p.right == q.right);
    };
    std::vector<bool> visited(bedges.size(), false);
    std::vector<Arc> arcs;
    auto walk = [&](IPt v, int first) {
        Arc arc;
        const BEdge& e0 = bedges[size_t(first)];
        bool forward = e0.a == v;
        arc.left = forward ? e0.left : e0.right;
        arc.right = forward ? e0.right : e0.left;
        arc.pts.push_back(v);
        int cur = first;
        IPt at = v;
        for (;;) {
            visited[size_t(cur)] = true;
            const BEdge& e = bedges[size_t(cur)];
            at = e.a == at ? e.b : e.a;
            arc.pts.push_back(at);
            if (at == v || isNode(at)) break;
            const std::vector<int>& inc = incident[at];
            int next = inc[0] == cur ? inc[1] : inc[0];
            if (visited[size_t(next)]) break;
            cur = next;
        }
        arc.loop = arc.pts.front() == arc.pts.back();
        arcs.push_back(std::move(arc));
    };
    for (const auto& [v, inc] : incident) {
        if (!isNode(v)) continue;
        for (int s : inc)
            if (!visited[size_t(s)]) walk(v, s);
    }
    // Loops without a junction (islands, enclaves): start each at its smallest point; the map's
    // order visits that point before any other of the loop.
    for (const auto& [v, inc] : incident)
        for (int s : inc)
            if (!visited[size_t(s)]) walk(v, s);
    std::fprintf(stderr, "topology: %zu boundary edges, %zu arcs\n", bedges.size(), arcs.size());

    // 7. Simplify each arc once per level.
    std::vector<double> ownerArea(static_cast<size_t>(owners), 0);
    for (int o = 0; o < owners; ++o)
        if (shapes[size_t(o)]) ownerArea[size_t(o)] = Area(shapes[size_t(o)]);
    std::vector<std::vector<IPt>> lowPts(arcs.size()), highPts(arcs.size());
    std::vector<double> lowTol(arcs.size()), highTol(arcs.size());
    std::vector<std::vector<int>> ownerArcs(static_cast<size_t>(owners));
    for (size_t i = 0; i < arcs.size(); ++i) {
        const Arc& a = arcs[i];
        double side = 1e300;
        for (int o : {a.left, a.right})
            if (o != kSea) side = std::min(side, ownerArea[size_t(o)]);
        double loopArea = a.loop ? std::fabs(RingArea2(a.pts)) * 0.5 / (kQuantum * kQuantum) : 1e300;
        side = std::min(side, loopArea);
        double cap = kRelativeTolerance * std::sqrt(side);
        highTol[i] = std::min(kHighTolerance, cap);
        lowTol[i] = std::min(kLowTolerance, cap);
        highPts[i] = Simplify(a, highTol[i] * kQuantum);
        bool speck = a.loop && (a.left == kSea || a.right == kSea) && loopArea < kLowMinIsland;
        if (!speck) lowPts[i] = Simplify(a, lowTol[i] * kQuantum);
        if (a.left != kSea) ownerArcs[size_t(a.left)].push_back(int(i));
        if (a.right != kSea) ownerArcs[size_t(a.right)].push_back(int(i));
        if (a.left != kSea && a.right != kSea && a.left < kRegionCount && a.right < kRegionCount)
            out.borders[{std::min(a.left, a.right), std::max(a.left, a.right)}] += ArcLength(a.pts);
    }

    // Simplified arcs that cross (or run along) another are simplified again, finer, until none
    // do; at worst they keep all their points, which never clash.
    auto unclash = [&](std::vector<std::vector<IPt>>& level, std::vector<double>& tol, const char* what) {
        for (int round = 0; round < 12; ++round) {
            std::vector<bool> clash = ClashingArcs(level);
            int count = 0;
            for (size_t i = 0; i < arcs.size(); ++i) {
                if (!clash[i]) continue;
                ++count;
                tol[i] *= 0.5;
                level[i] = round == 11 ? arcs[i].pts : Simplify(arcs[i], tol[i] * kQuantum);
            }
            std::fprintf(stderr, "topology: %s round %d: %d clashing arcs\n", what, round, count);
            if (count == 0) break;
        }
    };
    unclash(lowPts, lowTol, "low");
    unclash(highPts, highTol, "high");
    // A region whose low outline differs from its high one in area by more than kAreaAgreement
    // (many islets dropped, a coast cut short) gets its arcs finer at low detail, islets kept.
    for (int round = 0; round < 6; ++round) {
        int redone = 0;
        for (int o = 0; o < kRegionCount; ++o) {
            double lo = 0, hi = 0;
            for (const IRing& r : BuildRings(lowPts, arcs, ownerArcs[size_t(o)], o)) lo += RingArea2(r);
            for (const IRing& r : BuildRings(highPts, arcs, ownerArcs[size_t(o)], o)) hi += RingArea2(r);
            if (hi <= 0 || std::fabs(lo - hi) <= kAreaAgreement * hi) continue;
            for (int a : ownerArcs[size_t(o)]) {
                lowTol[size_t(a)] *= 0.5;
                lowPts[size_t(a)] = Simplify(arcs[size_t(a)], lowTol[size_t(a)] * kQuantum);
            }
            ++redone;
        }
        std::fprintf(stderr, "topology: area round %d: %d regions made finer at low detail\n", round, redone);
        if (redone == 0) break;
        unclash(lowPts, lowTol, "low");
    }

    // 8. Rebuild every outline from its arcs.
    out.low.assign(size_t(owners), IOutline());
    out.high.assign(size_t(owners), IOutline());
    size_t lowPoints = 0, highPoints = 0;
    for (int o = 0; o < owners; ++o) {
        out.low[size_t(o)] = BuildRings(lowPts, arcs, ownerArcs[size_t(o)], o);
        out.high[size_t(o)] = BuildRings(highPts, arcs, ownerArcs[size_t(o)], o);
        for (const IRing& r : out.low[size_t(o)]) lowPoints += r.size();
        for (const IRing& r : out.high[size_t(o)]) highPoints += r.size();
        if (o < kRegionCount && (out.low[size_t(o)].empty() || out.high[size_t(o)].empty())) {
            error = "region " + std::to_string(o) + " (" + part.regions[size_t(o)].name + ", area " +
                    std::to_string(ownerArea[size_t(o)]) + ") lost its outline";
            return false;
        }
    }
    std::fprintf(stderr, "topology: %zu low points, %zu high points\n", lowPoints, highPoints);
    for (const GEOSGeometry* g : shapes) out.owned.push_back(g ? Clone(g) : nullptr);
    return true;
}

}  // namespace mapgen
