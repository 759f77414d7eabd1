// The adjacency table, measured on the final outlines (the ones drawn): every shared border is a
// land link; sea links join coasts at most kSeaKm apart whose shortest line crosses water alone
// (the Channel, Gibraltar, the Bosporus, the Bering Strait across the map's edge); the crossings
// players expect though they are longer (kCrossings: Iceland to Scotland, the Davis Strait, Cuba
// to Yucatán); a part of a nation cut off by sea (Sardinia, Corsica, the Balearics) gets a link
// home across at most kHomeSeaKm; then, while the table has more than one connected part, the
// smallest part is joined to the nearest region it reaches over water (Madagascar, New Zealand).
// A row shorter than two gets its nearest crossing within kLongSeaKm. No crossing runs along a
// third region's coast (Hugs): a player would go by that region. A row longer than kMaxRow loses
// its longest sea links, never a land border: a row with more land borders than that stays long,
// said in the log.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "Cells.h"

namespace mapgen {

namespace {

constexpr double kSeaKm = 120;
constexpr double kHomeSeaKm = 400;
// A row's second entry is found within this; only a region with nothing nearer (New Zealand's
// islands) reaches farther.
constexpr double kLongSeaKm = 900;
constexpr double kLastSeaKm = 2000;
// A crossing hugs a third region's coast when a point of its shortest line (of kHugSamples along
// it) is nearer that region than kHugShare x its distance to the nearer of the two ends' regions.
constexpr int kHugSamples = 16;
constexpr double kHugShare = 0.5;

// Crossings players expect though the sea is wide: from the region at (lon, lat) to the nearest
// region of the nation named.
struct Crossing {
    const char* what;
    double lon, lat;
    const char* toNation;
};
const Crossing kCrossings[] = {
    {"Iceland to Great Britain", -15.2, 64.3, "Great Britain"},
    {"Davis Strait", -53.7, 66.9, "Canada"},
    {"Cuba to Yucatán", -83.7, 22.4, "Mexico"},
};
constexpr size_t kMaxRow = 14;
constexpr size_t kMinRow = 2;
constexpr double kEdgeBand = 2500;  // regions this close to the left and right edges meet across them

struct Env {
    double x0, y0, x1, y1;
};

int Shift(double* x, double*, void* userdata) {
    *x += *static_cast<double*>(userdata);
    return 1;
}

GEOSGeometry* RingGeom(const IRing& r) {
    GEOSCoordSequence* seq = GEOSCoordSeq_create(unsigned(r.size() + 1), 2);
    for (size_t i = 0; i <= r.size(); ++i) {
        const IPt& p = r[i % r.size()];
        GEOSCoordSeq_setXY(seq, unsigned(i), double(p.x) / kQuantum, double(p.y) / kQuantum);
    }
    return GEOSGeom_createLinearRing(seq);
}

// The polygon an outline draws: its outer rings less its holes.
Geom OutlineGeom(const IOutline& o) {
    std::vector<Geom> shells, holes;
    for (const IRing& r : o) {
        double a2 = 0;
        for (size_t i = 0; i < r.size(); ++i) {
            const IPt& p = r[i];
            const IPt& q = r[(i + 1) % r.size()];
            a2 += double(p.x) * q.y - double(q.x) * p.y;
        }
        Geom poly = Own(GEOSGeom_createPolygon(RingGeom(r), nullptr, 0));
        (a2 > 0 ? shells : holes).push_back(Valid(std::move(poly)));
    }
    Geom g = UnionAll(shells);
    if (!holes.empty()) {
        Geom h = UnionAll(holes);
        g = Own(GEOSDifference(g.get(), h.get()));
    }
    return Valid(std::move(g));
}

}  // namespace

std::vector<Link> BuildLinks(const Topology& topo, std::string& log) {
    const int n = kRegionCount;
    std::vector<Geom> shape(static_cast<size_t>(n));
    std::vector<Env> env(static_cast<size_t>(n));
    std::vector<Geom> all;
    for (int r = 0; r < n; ++r) {
        shape[size_t(r)] = OutlineGeom(topo.high[size_t(r)]);
        const GEOSGeometry* g = shape[size_t(r)].get();
        GEOSGeom_getXMin(g, &env[size_t(r)].x0);
        GEOSGeom_getYMin(g, &env[size_t(r)].y0);
        GEOSGeom_getXMax(g, &env[size_t(r)].x1);
        GEOSGeom_getYMax(g, &env[size_t(r)].y1);
        all.push_back(Clone(g));
    }
    all.push_back(OutlineGeom(topo.high[kNeutralOwner]));
    Geom land = UnionAll(all);
    const GEOSPreparedGeometry* landPrep = GEOSPrepare(land.get());
    // Copies of the regions at the right edge, moved one map width left.
    std::vector<Geom> wrapped(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        if (env[size_t(r)].x1 > kMapWidth - kEdgeBand) {
            double dx = -kMapWidth;
            wrapped[size_t(r)] = Own(GEOSGeom_transformXY(shape[size_t(r)].get(), Shift, &dx));
        }
    // A line across the map's left edge between (ax, ay) and (bx, by), the end left of it moved one
    // map width left: true when neither half, ends shortened, touches land.
    auto EdgeLineOverWater = [&](double ax, double ay, double bx, double by) {
        if (std::fabs(bx - ax) < 1e-9) return true;
        if (ax > bx) {  // the moved end first
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        double t = (0 - ax) / (bx - ax), ey = ay + (by - ay) * t;
        auto clear = [&](double x0, double y0, double x1, double y1, bool shortenStart) {
            double len = std::hypot(x1 - x0, y1 - y0);
            if (len < 0.05) return true;
            double s = std::max(0.02 / len, 0.002);
            GEOSCoordSequence* seq = GEOSCoordSeq_create(2, 2);
            GEOSCoordSeq_setXY(seq, 0, shortenStart ? x0 + (x1 - x0) * s : x0, shortenStart ? y0 + (y1 - y0) * s : y0);
            GEOSCoordSeq_setXY(seq, 1, shortenStart ? x1 : x1 - (x1 - x0) * s, shortenStart ? y1 : y1 - (y1 - y0) * s);
            Geom line = Own(GEOSGeom_createLineString(seq));
            return !GEOSPreparedIntersects(landPrep, line.get());
        };
        return clear(ax + kMapWidth, ay, kMapWidth, ey, true) && clear(0, ey, bx, by, false);
    };
    // True when the line from (ax, ay) on a to (bx, by) on b runs along a third region's coast.
    auto hugs = [&](int a, int b, double ax, double ay, double bx, double by) {
        for (int k = 1; k < kHugSamples; ++k) {
            double t = double(k) / kHugSamples, qx = ax + (bx - ax) * t, qy = ay + (by - ay) * t;
            Geom q = Own(GEOSGeom_createPointFromXY(qx, qy));
            double da = 0, db = 0;
            GEOSDistanceIndexed(q.get(), shape[size_t(a)].get(), &da);
            GEOSDistanceIndexed(q.get(), shape[size_t(b)].get(), &db);
            double limit = kHugShare * std::min(da, db);
            for (int c = 0; c < n; ++c) {
                const Env& e = env[size_t(c)];
                if (c == a || c == b || qx < e.x0 - limit || qx > e.x1 + limit || qy < e.y0 - limit || qy > e.y1 + limit) continue;
                double dc = 1e300;
                GEOSDistanceIndexed(q.get(), shape[size_t(c)].get(), &dc);
                if (dc < limit) return true;
            }
        }
        return false;
    };
    // The water between a and b (km), whether its shortest line crosses water alone, and whether
    // it hugs a third region's coast.
    auto crossingHug = [&](int a, int b, bool& water, bool& hug) {
        double best = 1e300;
        water = false;
        hug = false;
        auto measure = [&](const GEOSGeometry* p, const GEOSGeometry* q, bool edge) {
            GEOSCoordSequence* pts = GEOSNearestPoints(p, q);
            if (!pts) return;
            double ax, ay, bx, by;
            GEOSCoordSeq_getXY(pts, 0, &ax, &ay);
            GEOSCoordSeq_getXY(pts, 1, &bx, &by);
            GEOSCoordSeq_destroy(pts);
            double d = KmBetween(ax, ay, bx, by);
            if (d >= best) return;
            best = d;
            // Across the map's edge the line is checked in two halves, each on its side of the edge.
            water = edge ? EdgeLineOverWater(ax, ay, bx, by) : OverWater(p, q, landPrep);
            hug = !edge && d > 1e-3 && hugs(a, b, ax, ay, bx, by);
        };
        measure(shape[size_t(a)].get(), shape[size_t(b)].get(), false);
        if (wrapped[size_t(b)] && env[size_t(a)].x0 < kEdgeBand) measure(shape[size_t(a)].get(), wrapped[size_t(b)].get(), true);
        if (wrapped[size_t(a)] && env[size_t(b)].x0 < kEdgeBand) measure(wrapped[size_t(a)].get(), shape[size_t(b)].get(), true);
        return best;
    };
    bool allowHug = false;
    auto crossing = [&](int a, int b, bool& water) {
        bool hug;
        double d = crossingHug(a, b, water, hug);
        water = water && (allowHug || !hug);
        return d;
    };
    auto gap = [&](int a, int b) {
        const Env& p = env[size_t(a)];
        const Env& q = env[size_t(b)];
        double dx = std::max(0.0, std::max(p.x0 - q.x1, q.x0 - p.x1));
        double wrapDx = std::max(0.0, std::min(p.x0 + kMapWidth - q.x1, q.x0 + kMapWidth - p.x1));
        double dy = std::max(0.0, std::max(p.y0 - q.y1, q.y0 - p.y1));
        return std::hypot(std::min(dx, wrapDx), dy);
    };
    auto nationOf = [](int r) {
        int k = 0;
        while (k + 1 < kNationCount && kNations[k + 1].firstRegion <= r) ++k;
        return k;
    };

    std::map<std::pair<int, int>, Link> links;
    for (const auto& [pair, len] : topo.borders) links[pair] = Link{pair.first, pair.second, false, 0, len};
    std::set<std::pair<int, int>> kept;  // sea links that the row cap must not take
    int seaCount = 0;
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            if (links.count({a, b}) || gap(a, b) > 1500) continue;
            bool water;
            double d = crossing(a, b, water);
            if (d <= kSeaKm && d > 1e-3 && water) {  // corners that touch at a point are no crossing
                links[{a, b}] = Link{a, b, true, d, 0};
                ++seaCount;
            }
        }

    std::vector<int> comp(static_cast<size_t>(n));
    std::function<int(int)> find = [&](int x) { return comp[size_t(x)] == x ? x : comp[size_t(x)] = find(comp[size_t(x)]); };
    // The nearest over-water crossing from a region of `from` to one that `allowed` admits.
    auto nearest = [&](const std::vector<int>& from, const std::function<bool(int)>& allowed, double limitKm,
                       int& ba, int& bb) {
        std::vector<std::pair<double, std::pair<int, int>>> order;
        std::set<int> inFrom(from.begin(), from.end());
        for (int a : from)
            for (int b = 0; b < n; ++b) {
                if (inFrom.count(b) || !allowed(b) || links.count({std::min(a, b), std::max(a, b)})) continue;
                double g = gap(a, b) * KmPerUnit(std::max(0.0, std::min(env[size_t(a)].y1, env[size_t(b)].y1)));
                if (g > limitKm) continue;
                bool water;
                double d = crossing(a, b, water);
                if (d <= limitKm && water) order.push_back({d, {std::min(a, b), std::max(a, b)}});
            }
        if (order.empty()) return 1e300;
        std::sort(order.begin(), order.end());
        ba = order[0].second.first;
        bb = order[0].second.second;
        return order[0].first;
    };

    // The crossings players expect.
    auto regionAt = [&](double lon, double lat) {
        double x = ProjectX(lon < kCutLon ? lon + 360 : lon), y = ProjectY(lat);
        Geom pt = Own(GEOSGeom_createPointFromXY(x, y));
        int best = -1;
        double bestD = 1e300;
        for (int r = 0; r < n; ++r) {
            const Env& e = env[size_t(r)];
            if (x < e.x0 - 50 || x > e.x1 + 50 || y < e.y0 - 50 || y > e.y1 + 50) continue;
            double d = 1e300;
            GEOSDistanceIndexed(pt.get(), shape[size_t(r)].get(), &d);
            if (d < bestD) {
                bestD = d;
                best = r;
            }
        }
        return best;
    };
    int expected = 0;
    for (const Crossing& c : kCrossings) {
        int a = regionAt(c.lon, c.lat), to = -1;
        for (int k = 0; k < kNationCount; ++k)
            if (std::string(kNations[k].name) == c.toNation) to = k;
        int ba = -1, bb = -1;
        double d = a < 0 || to < 0 ? 1e300
                                   : nearest({a}, [&](int b) { return nationOf(b) == to; }, kLongSeaKm, ba, bb);
        char buf[200];
        if (d >= 1e299) {
            std::snprintf(buf, sizeof buf, "links: no crossing %s\n", c.what);
        } else {
            links[{ba, bb}] = Link{ba, bb, true, d, 0};
            kept.insert({ba, bb});
            ++expected;
            std::snprintf(buf, sizeof buf, "crossing %s: %d-%d across %.0f km\n", c.what, ba, bb, d);
        }
        log += buf;
    }

    // Parts of a nation that the sea keeps apart get a link home.
    int home = 0;
    for (int k = 0; k < kNationCount; ++k) {
        int first = kNations[k].firstRegion, last = first + kNations[k].regionCount;
        for (;;) {
            for (int i = 0; i < n; ++i) comp[size_t(i)] = i;
            for (const auto& [pair, l] : links)
                if (pair.first >= first && pair.first < last && pair.second >= first && pair.second < last)
                    comp[size_t(find(pair.first))] = find(pair.second);
            std::map<int, std::vector<int>> parts;
            for (int r = first; r < last; ++r) parts[find(r)].push_back(r);
            if (parts.size() <= 1) break;
            bool added = false;
            for (auto& [root, members] : parts) {
                int ba = -1, bb = -1;
                int rootCopy = root;
                double d = nearest(members, [&](int b) { return b >= first && b < last && find(b) != rootCopy; }, kHomeSeaKm, ba, bb);
                if (d > kHomeSeaKm) continue;
                links[{ba, bb}] = Link{ba, bb, true, d, 0};
                kept.insert({ba, bb});
                ++home;
                added = true;
                break;
            }
            if (!added) break;
        }
    }

    // Join the parts of the table that are still apart, smallest part first.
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
        int ba = -1, bb = -1;
        double d = nearest(parts[0], [](int) { return true; }, 1e300, ba, bb);
        if (d >= 1e299) {
            log += "links: a part of the table reaches nothing over water\n";
            break;
        }
        links[{ba, bb}] = Link{ba, bb, true, d, 0};
        kept.insert({ba, bb});
        ++joined;
        char buf[160];
        std::snprintf(buf, sizeof buf, "joined %d-%d across %.0f km\n", ba, bb, d);
        log += buf;
    }

    auto rowSize = [&](int r) {
        size_t s = 0;
        for (const auto& [pair, l] : links) s += pair.first == r || pair.second == r;
        return s;
    };
    // Rows of one: the nearest crossing to a region not yet linked.
    for (int r = 0; r < n; ++r) {
        if (rowSize(r) >= kMinRow) continue;
        int ba = -1, bb = -1;
        double d = nearest({r}, [&](int b) { return rowSize(b) < kMaxRow; }, kLongSeaKm, ba, bb);
        if (d >= 1e299) d = nearest({r}, [&](int b) { return rowSize(b) < kMaxRow; }, kLastSeaKm, ba, bb);
        if (d >= 1e299) {  // only along a third region's coast: the nearest such crossing, said in the log
            allowHug = true;
            d = nearest({r}, [&](int b) { return rowSize(b) < kMaxRow; }, kLongSeaKm, ba, bb);
            allowHug = false;
            if (d < 1e299) log += "row " + std::to_string(r) + " reaches nothing but along a third region's coast\n";
        }
        if (d >= 1e299) continue;
        links[{ba, bb}] = Link{ba, bb, true, d, 0};
        kept.insert({ba, bb});
        char buf[160];
        std::snprintf(buf, sizeof buf, "row %d had one entry: linked %d-%d across %.0f km\n", r, ba, bb, d);
        log += buf;
    }

    // Cap the rows: sea links go, longest first, never one that disconnects or shortens a row
    // below two.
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
            std::vector<std::pair<double, std::pair<int, int>>> candidates;
            for (const auto& [pair, l] : links)
                if ((pair.first == r || pair.second == r) && l.sea && !kept.count(pair)) candidates.push_back({-l.km, pair});
            std::sort(candidates.begin(), candidates.end());
            bool done = false;
            for (const auto& c : candidates) {
                int other = c.second.first == r ? c.second.second : c.second.first;
                if (rowSize(other) <= kMinRow || !connectedWithout(c.second)) continue;
                links.erase(c.second);
                ++dropped;
                done = true;
                break;
            }
            if (!done) {
                char buf[160];
                std::snprintf(buf, sizeof buf, "row %d (%s) keeps %zu entries: its land borders\n", r,
                              kNations[nationOf(r)].name, rowSize(r));
                log += buf;
                break;
            }
        }
    }
    GEOSPreparedGeom_destroy(landPrep);
    char buf[200];
    std::snprintf(buf, sizeof buf, "links: %zu land borders, %d sea links, %d expected crossings, %d home links, %d joins, %d dropped\n",
                  topo.borders.size(), seaCount, expected, home, joined, dropped);
    log += buf;
    std::vector<Link> out;
    for (const auto& [pair, l] : links) out.push_back(l);
    return out;
}

}  // namespace mapgen
