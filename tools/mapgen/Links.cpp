// The adjacency table: shared land borders, sea links across narrow water, then the nearest
// crossings that connect what is still apart (Madagascar, New Zealand, Iceland), all rows capped.
//
// Sea rule: two regions without a land border are linked when their coasts are at most
// kSeaKm apart and the shortest line between them runs over water, not across a third
// region's land (the Channel, Gibraltar, the Bosporus, Bab-el-Mandeb, the Bering Strait across
// the map's edge, the island chains). Then, while the table has more than one connected part,
// the smallest part is joined to the region nearest to it. A row longer than kMaxRow loses its
// longest sea links first, then its shortest land borders, never one that would disconnect.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "mapgen.h"

namespace mapgen {

namespace {

constexpr double kSeaKm = 120;
constexpr size_t kMaxRow = 14;
constexpr double kEdgeBand = 2500;  // regions this close to the left and right edges meet across them

struct Env {
    double x0, y0, x1, y1;
};

int Shift(double* x, double*, void* userdata) {
    *x += *static_cast<double*>(userdata);
    return 1;
}

}  // namespace

std::vector<Link> BuildLinks(const Topology& topo, std::string& log) {
    const int n = kRegionCount;
    std::vector<Env> env(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        const GEOSGeometry* g = topo.owned[size_t(r)].get();
        GEOSGeom_getXMin(g, &env[size_t(r)].x0);
        GEOSGeom_getYMin(g, &env[size_t(r)].y0);
        GEOSGeom_getXMax(g, &env[size_t(r)].x1);
        GEOSGeom_getYMax(g, &env[size_t(r)].y1);
    }
    // Copies of the regions at the right edge, moved one map width left.
    std::vector<Geom> wrapped(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        if (env[size_t(r)].x1 > kMapWidth - kEdgeBand) {
            double dx = -kMapWidth;
            wrapped[size_t(r)] = Own(GEOSGeom_transformXY(topo.owned[size_t(r)].get(), Shift, &dx));
        }
    auto km = [&](int a, int b) {
        double best = 1e300;
        auto measure = [&](const GEOSGeometry* p, const GEOSGeometry* q) {
            double d = 0;
            GEOSDistanceIndexed(p, q, &d);
            double y = (std::max(env[size_t(a)].y0, env[size_t(b)].y0) + std::min(env[size_t(a)].y1, env[size_t(b)].y1)) * 0.5;
            best = std::min(best, d * KmPerUnit(std::max(0.0, y)));
        };
        measure(topo.owned[size_t(a)].get(), topo.owned[size_t(b)].get());
        if (wrapped[size_t(b)] && env[size_t(a)].x0 < kEdgeBand) measure(topo.owned[size_t(a)].get(), wrapped[size_t(b)].get());
        if (wrapped[size_t(a)] && env[size_t(b)].x0 < kEdgeBand) measure(wrapped[size_t(a)].get(), topo.owned[size_t(b)].get());
        return best;
    };
    auto gap = [&](int a, int b) {
        const Env& p = env[size_t(a)];
        const Env& q = env[size_t(b)];
        double dx = std::max(0.0, std::max(p.x0 - q.x1, q.x0 - p.x1));
        double wrapDx = std::max(0.0, std::min(p.x0 + kMapWidth - q.x1, q.x0 + kMapWidth - p.x1));
        double dy = std::max(0.0, std::max(p.y0 - q.y1, q.y0 - p.y1));
        return std::hypot(std::min(dx, wrapDx), dy);
    };

    // The shortest line from a to b crosses other land for at most a fifth of its length.
    auto overWater = [&](int a, int b) {
        GEOSCoordSequence* pts = GEOSNearestPoints(topo.owned[size_t(a)].get(), topo.owned[size_t(b)].get());
        if (!pts) return false;
        double ax, ay, bx, by;
        GEOSCoordSeq_getXY(pts, 0, &ax, &ay);
        GEOSCoordSeq_getXY(pts, 1, &bx, &by);
        GEOSCoordSeq_destroy(pts);
        double len = std::hypot(bx - ax, by - ay);
        GEOSCoordSequence* seq = GEOSCoordSeq_create(2, 2);
        GEOSCoordSeq_setXY(seq, 0, ax, ay);
        GEOSCoordSeq_setXY(seq, 1, bx, by);
        Geom line = Own(GEOSGeom_createLineString(seq));
        double lx0 = std::min(ax, bx), lx1 = std::max(ax, bx), ly0 = std::min(ay, by), ly1 = std::max(ay, by);
        double overLand = 0;
        for (size_t c = 0; c < topo.owned.size(); ++c) {
            if (int(c) == a || int(c) == b || !topo.owned[c]) continue;
            if (c < size_t(n)) {
                const Env& e = env[c];
                if (e.x1 < lx0 || e.x0 > lx1 || e.y1 < ly0 || e.y0 > ly1) continue;
            }
            Geom cut = Own(GEOSIntersection(line.get(), topo.owned[c].get()));
            double l = 0;
            if (cut) GEOSLength(cut.get(), &l);
            overLand += l;
        }
        return overLand <= 0.2 * len;
    };

    std::map<std::pair<int, int>, Link> links;
    for (const auto& [pair, len] : topo.borders) links[pair] = Link{pair.first, pair.second, false, 0, len};
    int seaCount = 0;
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            if (links.count({a, b}) || gap(a, b) > 1500) continue;
            double d = km(a, b);
            bool acrossEdge = (env[size_t(a)].x0 < kEdgeBand && env[size_t(b)].x1 > kMapWidth - kEdgeBand) ||
                              (env[size_t(b)].x0 < kEdgeBand && env[size_t(a)].x1 > kMapWidth - kEdgeBand);
            if (d <= kSeaKm && (acrossEdge || overWater(a, b))) {
                links[{a, b}] = Link{a, b, true, d, 0};
                ++seaCount;
            }
        }

    // Join the parts that are still apart, smallest part first.
    std::vector<int> comp(static_cast<size_t>(n));
    std::function<int(int)> find = [&](int x) { return comp[size_t(x)] == x ? x : comp[size_t(x)] = find(comp[size_t(x)]); };
    auto components = [&]() {
        for (int i = 0; i < n; ++i) comp[size_t(i)] = i;
        for (const auto& [pair, l] : links) comp[size_t(find(pair.first))] = find(pair.second);
        std::map<int, std::vector<int>> parts;
        for (int i = 0; i < n; ++i) parts[find(i)].push_back(i);
        std::vector<std::vector<int>> out;
        for (auto& [root, members] : parts) out.push_back(members);
        std::stable_sort(out.begin(), out.end(), [](const auto& p, const auto& q) { return p.size() < q.size(); });
        return out;
    };
    int joined = 0;
    for (;;) {
        std::vector<std::vector<int>> parts = components();
        if (parts.size() <= 1) break;
        const std::vector<int>& small = parts[0];
        std::set<int> inSmall(small.begin(), small.end());
        double best = 1e300;
        int ba = -1, bb = -1;
        for (int a : small)
            for (int b = 0; b < n; ++b) {
                if (inSmall.count(b)) continue;
                if (gap(a, b) * 0.1 > best) continue;
                double d = km(a, b);
                if (d < best) {
                    best = d;
                    ba = std::min(a, b);
                    bb = std::max(a, b);
                }
            }
        links[{ba, bb}] = Link{ba, bb, true, best, 0};
        ++joined;
        char buf[160];
        std::snprintf(buf, sizeof buf, "joined %d-%d across %.0f km\n", ba, bb, best);
        log += buf;
    }

    // Cap the rows.
    auto rowSize = [&](int r) {
        size_t s = 0;
        for (const auto& [pair, l] : links) s += pair.first == r || pair.second == r;
        return s;
    };
    auto connectedWithout = [&](std::pair<int, int> cut) {
        Link saved = links[cut];
        links.erase(cut);
        bool ok = components().size() == 1;
        links[cut] = saved;
        return ok;
    };
    int dropped = 0;
    for (int r = 0; r < n; ++r) {
        while (rowSize(r) > kMaxRow) {
            std::vector<std::pair<double, std::pair<int, int>>> candidates;  // lower = dropped first
            for (const auto& [pair, l] : links) {
                if (pair.first != r && pair.second != r) continue;
                candidates.push_back({l.sea ? -l.km : l.border, pair});
            }
            std::sort(candidates.begin(), candidates.end());
            bool done = false;
            for (const auto& c : candidates) {
                int other = c.second.first == r ? c.second.second : c.second.first;
                if (rowSize(other) <= 1 || !connectedWithout(c.second)) continue;
                char buf[160];
                std::snprintf(buf, sizeof buf, "row %d too long: dropped %s link %d-%d\n", r,
                              links[c.second].sea ? "sea" : "land", c.second.first, c.second.second);
                log += buf;
                links.erase(c.second);
                ++dropped;
                done = true;
                break;
            }
            if (!done) break;
        }
    }
    char buf[200];
    std::snprintf(buf, sizeof buf, "links: %zu land borders, %d sea links, %d joins, %d dropped\n", topo.borders.size(),
                  seaCount, joined, dropped);
    log += buf;
    std::vector<Link> out;
    for (const auto& [pair, l] : links) out.push_back(l);
    return out;
}

}  // namespace mapgen
