// Merges a nation's cells into its regions so that each region is one piece of land, or one main
// body with its own nearby islands: pieces merge across shared land only, a small piece joins the
// neighbour it shares the longest border with, and only a node with no land neighbour left (an
// island, or a group of them) crosses water, to the nearest node it reaches over water alone.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "Cells.h"

namespace mapgen {

namespace {

// An island joins a node at most this far away across water; farther islands stay regions of
// their own unless nothing else can be merged.
constexpr double kIslandKm = 400;
// The cost of crossing water: a merge across kMergeWaterKm costs as much as doubling the area.
constexpr double kMergeWaterKm = 100;
// Pieces of one subdivision this close across water stay together (a peninsula across a strait).
constexpr double kStraitKm = 30;
// An island smaller than this (km2) that reaches only one node of its nation over water joins it
// first (Kodiak and Baranof to Alaska): as a region it would have one neighbour.
constexpr double kLoneIslandKm2 = 20000;
// A merge of two nodes that each hold a place regions grow around costs this many times more.
constexpr double kAnchorPenalty = 1000;
// And one across the line between two of a nation's own lands (Scotland and England) far more.
constexpr double kUnitPenalty = 1e6;
// How much a short shared border raises a merge's cost (against the square root of the smaller area).
constexpr double kCompact = 0.25;
// An exclave smaller than this that reaches nothing of its nation over water is left out.
constexpr double kMinExclaveKm2 = 2500;
// Pieces farther apart than this (map units, envelope gap) are never measured.
constexpr double kMeasureGap = 1500;

struct Piece {
    Geom shape;
    double area = 0;
    std::map<std::string, double> names;
    std::string code;
    bool seeded = false;
    double anchor = 0;
    int unit = -1;
    Envelope env{};
};

double SharedBorder(const GEOSGeometry* a, const GEOSGeometry* b) {
    if (!GEOSIntersects(a, b)) return 0;
    Geom ba = Own(GEOSBoundary(a)), bb = Own(GEOSBoundary(b));
    Geom common = Own(GEOSIntersection(ba.get(), bb.get()));
    double len = 0;
    if (common) GEOSLength(common.get(), &len);
    return len;
}

}  // namespace

bool OverWater(const GEOSGeometry* a, const GEOSGeometry* b, const GEOSPreparedGeometry* land) {
    GEOSCoordSequence* pts = GEOSNearestPoints(a, b);
    if (!pts) return false;
    double ax, ay, bx, by;
    GEOSCoordSeq_getXY(pts, 0, &ax, &ay);
    GEOSCoordSeq_getXY(pts, 1, &bx, &by);
    GEOSCoordSeq_destroy(pts);
    double len = std::hypot(bx - ax, by - ay);
    if (len < 0.05) return true;
    double t = std::max(0.02 / len, 0.002);
    GEOSCoordSequence* seq = GEOSCoordSeq_create(2, 2);
    GEOSCoordSeq_setXY(seq, 0, ax + (bx - ax) * t, ay + (by - ay) * t);
    GEOSCoordSeq_setXY(seq, 1, bx - (bx - ax) * t, by - (by - ay) * t);
    Geom line = Own(GEOSGeom_createLineString(seq));
    return !GEOSPreparedIntersects(land, line.get());
}

double DistanceKm(const GEOSGeometry* a, const GEOSGeometry* b) {
    GEOSCoordSequence* pts = GEOSNearestPoints(a, b);
    if (!pts) return 1e300;
    double ax, ay, bx, by;
    GEOSCoordSeq_getXY(pts, 0, &ax, &ay);
    GEOSCoordSeq_getXY(pts, 1, &bx, &by);
    GEOSCoordSeq_destroy(pts);
    return KmBetween(ax, ay, bx, by);
}

std::vector<Cell> MergeIntoRegions(std::vector<Cell> cells, int need, const GEOSPreparedGeometry* land,
                                   const std::string& nation, std::vector<Geom>& dropped, std::string& log) {
    // 1. Pieces: the connected parts of each cell.
    std::vector<Piece> pieces;
    for (Cell& c : cells) {
        std::vector<GEOSGeometry*> seedPts;
        for (const auto& [x, y] : c.seeds) seedPts.push_back(GEOSGeom_createPointFromXY(x, y));
        // The anchor goes to the piece nearest its place.
        size_t anchorPiece = SIZE_MAX;
        if (c.anchor > 0) {
            Geom at = Own(GEOSGeom_createPointFromXY(c.anchorX, c.anchorY));
            double best = 1e300;
            std::vector<Geom> parts = PolygonParts(c.shape.get());
            for (size_t k = 0; k < parts.size(); ++k) {
                double d = 1e300;
                GEOSDistanceIndexed(parts[k].get(), at.get(), &d);
                if (Area(parts[k].get()) > 0 && d < best) {
                    best = d;
                    anchorPiece = k;
                }
            }
        }
        size_t partIndex = 0;
        for (Geom& part : PolygonParts(c.shape.get())) {
            const bool anchored = partIndex++ == anchorPiece;
            Piece p;
            p.area = Area(part.get());
            if (p.area <= 0) continue;
            p.code = c.code;
            p.anchor = anchored ? c.anchor : 0;
            p.unit = c.unit;
            p.env = EnvelopeOf(part.get());
            double share = c.area > 0 ? p.area / c.area : 1;
            for (const auto& [name, a] : c.names) p.names[name] = a * share;
            if (c.seeds.empty()) {
                p.seeded = !c.code.empty();
            } else {
                const GEOSPreparedGeometry* prep = GEOSPrepare(part.get());
                for (GEOSGeometry* s : seedPts) p.seeded = p.seeded || GEOSPreparedIntersects(prep, s);
                GEOSPreparedGeom_destroy(prep);
            }
            p.shape = std::move(part);
            pieces.push_back(std::move(p));
        }
        for (GEOSGeometry* s : seedPts) GEOSGeom_destroy(s);
    }
    const size_t n = pieces.size();

    // 2. Shared land borders and distances between pieces.
    std::vector<std::map<size_t, double>> pieceBorder(n);
    std::vector<std::vector<double>> km(n, std::vector<double>(n, 1e300));
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            double gap = EnvelopeGap(pieces[a].env, pieces[b].env);
            if (gap > kMeasureGap) continue;
            km[a][b] = km[b][a] = DistanceKm(pieces[a].shape.get(), pieces[b].shape.get());
            if (gap > 0 || km[a][b] > 1e-6) continue;
            double len = SharedBorder(pieces[a].shape.get(), pieces[b].shape.get());
            if (len > 0) pieceBorder[a][b] = pieceBorder[b][a] = len;
        }

    // 3. Nodes: the seeded pieces of one code together; a piece without its seed joins the node
    // it shares the longest border with; one with no land neighbour is a node of its own.
    // The largest seeded piece of a code is its main piece; another seeded piece stays with it when
    // it lies within kStraitKm across water alone, and is otherwise treated as a fragment.
    std::vector<int> nodeOf(n, -1);
    std::map<std::string, size_t> mainPiece;
    for (size_t p = 0; p < n; ++p) {
        if (!pieces[p].seeded) continue;
        auto it = mainPiece.find(pieces[p].code);
        if (it == mainPiece.end() || pieces[p].area > pieces[it->second].area) mainPiece[pieces[p].code] = p;
    }
    int nodes = 0;
    std::map<std::string, int> codeNode;
    for (const auto& [code, p] : mainPiece) {
        codeNode[code] = nodes;
        nodeOf[p] = nodes++;
    }
    for (size_t p = 0; p < n; ++p) {
        if (!pieces[p].seeded || nodeOf[p] >= 0) continue;
        size_t q = mainPiece[pieces[p].code];
        if (km[p][q] <= kStraitKm && (km[p][q] < 1e-6 || OverWater(pieces[p].shape.get(), pieces[q].shape.get(), land)))
            nodeOf[p] = codeNode[pieces[p].code];
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t p = 0; p < n; ++p) {
            if (nodeOf[p] >= 0) continue;
            double best = 0;
            int to = -1;
            for (const auto& [q, len] : pieceBorder[p])
                if (nodeOf[q] >= 0 && len > best) {
                    best = len;
                    to = nodeOf[q];
                }
            if (to >= 0) {
                nodeOf[p] = to;
                changed = true;
            }
        }
    }
    for (size_t p = 0; p < n; ++p)
        if (nodeOf[p] < 0) nodeOf[p] = nodes++;

    const size_t m = size_t(nodes);
    std::vector<std::vector<size_t>> members(m);
    std::vector<double> area(m, 0);
    std::vector<bool> alive(m, true);
    std::vector<double> anchor(m, 0);
    std::vector<int> unit(m, -1);
    for (size_t p = 0; p < n; ++p) {
        if (pieces[p].unit >= 0) unit[size_t(nodeOf[p])] = pieces[p].unit;
        members[size_t(nodeOf[p])].push_back(p);
        area[size_t(nodeOf[p])] += pieces[p].area;
        anchor[size_t(nodeOf[p])] = std::max(anchor[size_t(nodeOf[p])], pieces[p].anchor);
    }
    auto penalty = [&](size_t a, size_t b) {
        return (anchor[a] > 0 && anchor[b] > 0 ? kAnchorPenalty : 1.0) * (unit[a] >= 0 && unit[b] >= 0 && unit[a] != unit[b] ? kUnitPenalty : 1.0);
    };
    std::vector<std::map<size_t, double>> border(m);
    std::vector<std::vector<double>> dist(m, std::vector<double>(m, 1e300));
    std::vector<std::vector<std::pair<size_t, size_t>>> closest(m, std::vector<std::pair<size_t, size_t>>(m));
    for (size_t p = 0; p < n; ++p) {
        size_t a = size_t(nodeOf[p]);
        for (const auto& [q, len] : pieceBorder[p])
            if (size_t(nodeOf[q]) != a) border[a][size_t(nodeOf[q])] += len;
        for (size_t q = 0; q < n; ++q) {
            size_t b = size_t(nodeOf[q]);
            if (b != a && km[p][q] < dist[a][b]) {
                dist[a][b] = km[p][q];
                closest[a][b] = {p, q};
            }
        }
    }
    std::map<std::pair<size_t, size_t>, bool> waterCache;
    auto pieceWater = [&](size_t p, size_t q) {
        auto key = std::make_pair(std::min(p, q), std::max(p, q));
        auto it = waterCache.find(key);
        if (it != waterCache.end()) return it->second;
        bool w = OverWater(pieces[p].shape.get(), pieces[q].shape.get(), land);
        waterCache[key] = w;
        return w;
    };
    // The shortest crossing from node a to node b over water alone (km), or 1e300.
    auto waterKm = [&](size_t a, size_t b) {
        std::vector<std::pair<double, std::pair<size_t, size_t>>> order;
        for (size_t p : members[a])
            for (size_t q : members[b])
                if (km[p][q] <= kIslandKm) order.push_back({km[p][q], {p, q}});
        std::sort(order.begin(), order.end());
        for (const auto& [d, pq] : order)
            if (pieceWater(pq.first, pq.second)) return d;
        return 1e300;
    };
    // The node an island node may join: the nearest it reaches over water, or SIZE_MAX.
    std::vector<double> partnerKm(m, 1e300);
    auto islandPartner = [&](size_t a) {
        std::vector<std::pair<double, size_t>> order;
        for (size_t b = 0; b < m; ++b)
            if (alive[b] && b != a && dist[a][b] <= kIslandKm) order.push_back({dist[a][b], b});
        std::sort(order.begin(), order.end());
        double best = 1e300;
        size_t who = SIZE_MAX;
        // Within its own land of the nation first (an island of Scotland joins Scotland).
        for (int pass = 0; pass < 2 && who == SIZE_MAX; ++pass)
            for (const auto& [d, b] : order) {
                if (d >= best) break;
                if (pass == 0 && unit[a] >= 0 && unit[b] >= 0 && unit[a] != unit[b]) continue;
                double w = waterKm(a, b);
                if (w < best) {
                    best = w;
                    who = b;
                }
            }
        partnerKm[a] = best;
        return who;
    };

    size_t count = m;
    for (size_t a = 0; a < m && need > 1 && int(count) > need; ++a) {
        if (!border[a].empty() || islandPartner(a) != SIZE_MAX) continue;
        double kmArea = 0;
        for (size_t p : members[a]) {
            kmArea += AreaKm2(pieces[p].shape.get());
        }
        if (kmArea >= kMinExclaveKm2) continue;
        for (size_t p : members[a]) dropped.push_back(Clone(pieces[p].shape.get()));
        char buf[200];
        std::snprintf(buf, sizeof buf, "%s: exclave of %.0f km2 left to no region\n", nation.c_str(), kmArea);
        log += buf;
        alive[a] = false;
        --count;
    }
    double total = 0;
    for (size_t a = 0; a < m; ++a)
        if (alive[a]) total += area[a];
    // Each island node's partner, kept until a merge may change it.
    std::vector<size_t> partner(m, SIZE_MAX);
    std::vector<bool> known(m, false), lone(m, false);
    std::vector<size_t> loneTo(m, SIZE_MAX);
    // True when a and b hold pieces of one subdivision (Kodiak and the rest of Alaska).
    auto sameCode = [&](size_t a, size_t b) {
        for (size_t p : members[a])
            for (size_t q : members[b])
                if (pieces[p].code == pieces[q].code) return true;
        return false;
    };
    std::vector<double> km2(m, 0);
    for (size_t p = 0; p < n; ++p) km2[size_t(nodeOf[p])] += AreaKm2(pieces[p].shape.get());
    while (int(count) > need) {
        size_t ba = SIZE_MAX, bb = SIZE_MAX;
        for (size_t a = 0; a < m; ++a)
            if (alive[a] && !known[a]) {
                partner[a] = border[a].empty() ? islandPartner(a) : SIZE_MAX;
                lone[a] = false;
                if (partner[a] != SIZE_MAX && km2[a] < kLoneIslandKm2) {
                    // the nodes of substance it reaches (islets around it do not count)
                    int reach = 0;
                    for (size_t b = 0; b < m && reach < 2; ++b)
                        if (alive[b] && b != a && (!border[b].empty() || km2[b] >= kLoneIslandKm2) && dist[a][b] <= kIslandKm &&
                            sameCode(a, b) && waterKm(a, b) < 1e299) {
                            ++reach;
                            loneTo[a] = b;
                        }
                    lone[a] = reach == 1;
                }
                known[a] = true;
            }
        // A speck joins its longest-border neighbour, or as an island its nearest partner; so
        // does a small island that reaches one node alone.
        std::vector<size_t> specks;
        for (size_t a = 0; a < m; ++a)
            if (alive[a] && (area[a] < 0.1 * total / need || lone[a])) specks.push_back(a);
        std::stable_sort(specks.begin(), specks.end(), [&](size_t x, size_t y) {
            return lone[x] != lone[y] ? bool(lone[x]) : area[x] < area[y];
        });
        for (size_t s : specks) {
            if (!border[s].empty()) {
                // the longest border, with a node that holds no anchor of its own if the speck does
                double best = -1;
                for (const auto& [b, len] : border[s]) {
                    double score = len / penalty(s, b);
                    if (score > best) {
                        best = score;
                        bb = b;
                    }
                }
            } else {
                bb = lone[s] && alive[loneTo[s]] ? loneTo[s] : partner[s];
            }
            if (bb != SIZE_MAX) {
                ba = s;
                break;
            }
        }
        if (ba == SIZE_MAX) {
            double best = 1e300;
            for (size_t a = 0; a < m; ++a) {
                if (!alive[a]) continue;
                for (const auto& [b, len] : border[a]) {
                    // Long shared borders first: a region grows compact, not around its neighbours.
                    // Long shared borders first: a region grows compact, not around its neighbours.
                    double cost = (area[a] + area[b]) * penalty(a, b) * (1 + kCompact * std::sqrt(std::min(area[a], area[b])) / len);
                    if (b > a && cost < best) {
                        best = cost;
                        ba = a;
                        bb = b;
                    }
                }
                if (partner[a] != SIZE_MAX) {
                    // An island larger than the piece of mainland it would join would make that
                    // piece a stray on land other regions hold (Kyushu with Yamaguchi).
                    const size_t b = partner[a];
                    double stray = area[a] > area[b] && !border[b].empty() ? kAnchorPenalty : 1;
                    double cost = (area[a] + area[b]) * (1 + partnerKm[a] / kMergeWaterKm) * penalty(a, b) * stray;
                    if (cost < best) {
                        best = cost;
                        ba = a;
                        bb = partner[a];
                    }
                }
            }
        }
        if (ba == SIZE_MAX) {  // nothing may merge by the rules: the nearest pair, said in the log
            double best = 1e300;
            for (size_t a = 0; a < m; ++a)
                for (size_t b = a + 1; b < m; ++b)
                    if (alive[a] && alive[b] && dist[a][b] < best) {
                        best = dist[a][b];
                        ba = a;
                        bb = b;
                    }
            char buf[200];
            std::snprintf(buf, sizeof buf, "%s: forced merge across %.0f km\n", nation.c_str(), best);
            log += buf;
        }
        if (bb < ba) std::swap(ba, bb);
        // ba absorbs bb.
        alive[bb] = false;
        area[ba] += area[bb];
        km2[ba] += km2[bb];
        anchor[ba] = std::max(anchor[ba], anchor[bb]);
        if (unit[ba] < 0) unit[ba] = unit[bb];
        members[ba].insert(members[ba].end(), members[bb].begin(), members[bb].end());
        for (const auto& [c, len] : border[bb]) {
            if (c == ba) continue;
            border[ba][c] += len;
            border[c][ba] += len;
            border[c].erase(bb);
        }
        border[ba].erase(bb);
        border[bb].clear();
        for (size_t c = 0; c < m; ++c) {
            if (dist[bb][c] < dist[ba][c]) {
                dist[ba][c] = dist[c][ba] = dist[bb][c];
                closest[ba][c] = closest[bb][c];
                closest[c][ba] = closest[c][bb];
            }
        }
        --count;
        known[ba] = known[bb] = false;
        for (size_t c = 0; c < m; ++c) {
            if (!alive[c] || !known[c]) continue;
            size_t p = partner[c];
            if (p == ba || p == bb || loneTo[c] == ba || loneTo[c] == bb || (p == SIZE_MAX ? dist[c][ba] <= kIslandKm : dist[c][ba] < partnerKm[c])) known[c] = false;
        }
    }

    std::vector<Cell> out;
    for (size_t i = 0; i < m; ++i) {
        if (!alive[i]) continue;
        Cell c;
        std::vector<Geom> parts;
        for (size_t p : members[i]) {
            parts.push_back(Clone(pieces[p].shape.get()));
            for (const auto& [name, a] : pieces[p].names) c.names[name] += a;
        }
        c.shape = Valid(UnionAll(parts));
        c.area = area[i];
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace mapgen
