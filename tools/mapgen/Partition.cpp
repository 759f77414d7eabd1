// Cuts each nation's land into its regions: real subdivisions where the data outlines them,
// elsewhere cells around the subdivisions' label points, merged down to the nation's count.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

#include "mapgen.h"

namespace mapgen {

namespace {

// Parts of a nation farther than this from its main land (through a chain of nearer parts)
// are far-flung: Hawaii, the Azores, the Canaries, the Galapagos. They are drawn as neutral land.
// Parts as large as Alaska or Kaliningrad are never far-flung.
constexpr double kFarFlungKm = 600;
constexpr double kNeverFarFlungKm2 = 12000;  // above Hawaii's Big Island, below Kaliningrad
// Specks below these areas (map units squared; one unit is about 1.2 km at the equator) are dropped.
constexpr double kMinNationPart = 1.0;
constexpr double kMinNeutralPart = 3.0;
// Cell merging: a pair's cost is its combined area, raised with the water between them.
constexpr double kMergeWaterKm = 100;

const std::set<std::string> kOutlinedSubdivisions = {"USA", "BRA", "CAN", "AUS"};

double DistanceKm(const GEOSGeometry* a, const GEOSGeometry* b) {
    double d = 0;
    GEOSDistanceIndexed(a, b, &d);
    double ya0, ya1, yb0, yb1;
    GEOSGeom_getYMin(a, &ya0);
    GEOSGeom_getYMax(a, &ya1);
    GEOSGeom_getYMin(b, &yb0);
    GEOSGeom_getYMax(b, &yb1);
    double y = (std::max(ya0, yb0) + std::min(ya1, yb1)) * 0.5;
    return d * KmPerUnit(y);
}

struct Envelope {
    double x0, y0, x1, y1;
};

Envelope EnvelopeOf(const GEOSGeometry* g) {
    Envelope e;
    GEOSGeom_getXMin(g, &e.x0);
    GEOSGeom_getYMin(g, &e.y0);
    GEOSGeom_getXMax(g, &e.x1);
    GEOSGeom_getYMax(g, &e.y1);
    return e;
}

double EnvelopeGap(const Envelope& a, const Envelope& b) {
    double dx = std::max(0.0, std::max(a.x0 - b.x1, b.x0 - a.x1));
    double dy = std::max(0.0, std::max(a.y0 - b.y1, b.y0 - a.y1));
    return std::sqrt(dx * dx + dy * dy);
}

struct Cell {
    Geom shape;
    double area = 0;
    std::map<std::string, double> names;  // subdivision name -> area inside this cell
};

std::string LargestName(const std::map<std::string, double>& names) {
    std::string best;
    double bestArea = -1;
    for (const auto& [name, area] : names)
        if (area > bestArea) {
            best = name;
            bestArea = area;
        }
    return best;
}

// Splits the land into cells around the seeds (one group of points per subdivision).
std::vector<Cell> VoronoiCells(const GEOSGeometry* land, const std::vector<LabelPoint>& seeds) {
    std::vector<Cell> cells;
    std::map<std::string, std::vector<size_t>> byCode;
    for (size_t i = 0; i < seeds.size(); ++i) byCode[seeds[i].code].push_back(i);
    if (byCode.size() <= 1) {
        Cell c;
        c.shape = Clone(land);
        c.area = Area(land);
        c.names[seeds.empty() ? std::string() : seeds[0].name] = c.area;
        cells.push_back(std::move(c));
        return cells;
    }
    std::vector<GEOSGeometry*> pts;
    for (const LabelPoint& s : seeds) pts.push_back(GEOSGeom_createPointFromXY(s.x, s.y));
    Geom multi = Own(GEOSGeom_createCollection(GEOS_MULTIPOINT, pts.data(), unsigned(pts.size())));
    Geom diagram = Own(GEOSVoronoiDiagram(multi.get(), land, 0.0, 0));
    std::map<std::string, std::vector<Geom>> pieces;
    int n = GEOSGetNumGeometries(diagram.get());
    for (int i = 0; i < n; ++i) {
        const GEOSGeometry* poly = GEOSGetGeometryN(diagram.get(), i);
        const GEOSPreparedGeometry* prep = GEOSPrepare(poly);
        Envelope e = EnvelopeOf(poly);
        int owner = -1;
        for (size_t s = 0; s < seeds.size() && owner < 0; ++s) {
            if (seeds[s].x < e.x0 || seeds[s].x > e.x1 || seeds[s].y < e.y0 || seeds[s].y > e.y1) continue;
            Geom p = Own(GEOSGeom_createPointFromXY(seeds[s].x, seeds[s].y));
            if (GEOSPreparedIntersects(prep, p.get())) owner = int(s);
        }
        GEOSPreparedGeom_destroy(prep);
        if (owner < 0) continue;
        Geom clipped = Valid(Own(GEOSIntersection(poly, land)));
        if (clipped && Area(clipped.get()) > 0) pieces[seeds[size_t(owner)].code].push_back(std::move(clipped));
    }
    for (auto& [code, parts] : pieces) {
        Cell c;
        c.shape = Valid(UnionAll(parts));
        if (!c.shape) continue;
        c.area = Area(c.shape.get());
        c.names[seeds[byCode[code][0]].name] = c.area;
        cells.push_back(std::move(c));
    }
    return cells;
}

// Adds seeds where the land has fewer subdivisions than the nation needs regions: grid points
// inside the land, each the farthest from every seed so far.
void AddSyntheticSeeds(const GEOSGeometry* land, std::vector<LabelPoint>& seeds, int need) {
    std::set<std::string> codes;
    for (const LabelPoint& s : seeds) codes.insert(s.code);
    if (int(codes.size()) >= need) return;
    Envelope e = EnvelopeOf(land);
    double step = std::sqrt(Area(land) / (need * 40.0));
    const GEOSPreparedGeometry* prep = GEOSPrepare(land);
    std::vector<std::pair<double, double>> grid;
    for (double y = e.y0 + step * 0.5; y < e.y1; y += step)
        for (double x = e.x0 + step * 0.5; x < e.x1; x += step) {
            Geom p = Own(GEOSGeom_createPointFromXY(x, y));
            if (GEOSPreparedContains(prep, p.get())) grid.push_back({x, y});
        }
    GEOSPreparedGeom_destroy(prep);
    int k = 0;
    while (int(codes.size()) < need && !grid.empty()) {
        size_t best = 0;
        double bestD = -1;
        std::string nearName;
        for (size_t i = 0; i < grid.size(); ++i) {
            double d = 1e300;
            for (const LabelPoint& s : seeds)
                d = std::min(d, std::hypot(grid[i].first - s.x, grid[i].second - s.y));
            if (d > bestD) {
                bestD = d;
                best = i;
            }
        }
        std::string name;
        double nd = 1e300;
        for (const LabelPoint& s : seeds) {
            double d = std::hypot(grid[best].first - s.x, grid[best].second - s.y);
            if (d < nd) {
                nd = d;
                name = s.name;
            }
        }
        std::string code = "synthetic-" + std::to_string(k++);
        seeds.push_back(LabelPoint{grid[best].first, grid[best].second, name, code});
        codes.insert(code);
        grid.erase(grid.begin() + long(best));
    }
}

// Merges cells pairwise, cheapest pair first, until `need` remain.
std::vector<Cell> MergeCells(std::vector<Cell> cells, int need) {
    size_t n = cells.size();
    std::vector<std::vector<double>> km(n, std::vector<double>(n, 1e300));
    std::vector<Envelope> env;
    for (const Cell& c : cells) env.push_back(EnvelopeOf(c.shape.get()));
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            if (EnvelopeGap(env[a], env[b]) > 3000) continue;
            km[a][b] = km[b][a] = DistanceKm(cells[a].shape.get(), cells[b].shape.get());
        }
    std::vector<std::vector<size_t>> members(n);
    std::vector<bool> alive(n, true);
    std::vector<double> area(n);
    for (size_t i = 0; i < n; ++i) {
        members[i] = {i};
        area[i] = cells[i].area;
    }
    size_t count = n;
    double total = 0;
    for (double a : area) total += a;
    while (int(count) > need) {
        double best = 1e300;
        size_t ba = 0, bb = 0;
        // A speck (an island subdivision, a sliver of a cell) joins its nearest cell first.
        size_t speck = SIZE_MAX;
        for (size_t a = 0; a < n; ++a)
            if (alive[a] && area[a] < 0.1 * total / need && (speck == SIZE_MAX || area[a] < area[speck])) speck = a;
        if (speck != SIZE_MAX) {
            for (size_t b = 0; b < n; ++b) {
                if (!alive[b] || b == speck || km[speck][b] >= 1e299) continue;
                if (km[speck][b] < best) {
                    best = km[speck][b];
                    ba = std::min(speck, b);
                    bb = std::max(speck, b);
                }
            }
        }
        bool speckFound = best < 1e299;
        for (size_t a = 0; a < n && !speckFound; ++a) {
            if (!alive[a]) continue;
            for (size_t b = a + 1; b < n; ++b) {
                if (!alive[b] || km[a][b] >= 1e299) continue;
                double cost = (area[a] + area[b]) * (1 + km[a][b] / kMergeWaterKm);
                if (cost < best) {
                    best = cost;
                    ba = a;
                    bb = b;
                }
            }
        }
        if (best >= 1e299) {  // nothing within reach: join the two nearest by envelope
            for (size_t a = 0; a < n; ++a)
                for (size_t b = a + 1; b < n; ++b) {
                    if (!alive[a] || !alive[b]) continue;
                    double cost = EnvelopeGap(env[a], env[b]);
                    if (cost < best) {
                        best = cost;
                        ba = a;
                        bb = b;
                    }
                }
        }
        alive[bb] = false;
        area[ba] += area[bb];
        members[ba].insert(members[ba].end(), members[bb].begin(), members[bb].end());
        for (size_t c = 0; c < n; ++c) km[ba][c] = km[c][ba] = std::min(km[ba][c], km[bb][c]);
        env[ba] = Envelope{std::min(env[ba].x0, env[bb].x0), std::min(env[ba].y0, env[bb].y0),
                           std::max(env[ba].x1, env[bb].x1), std::max(env[ba].y1, env[bb].y1)};
        --count;
    }
    std::vector<Cell> out;
    for (size_t i = 0; i < n; ++i) {
        if (!alive[i]) continue;
        Cell c;
        std::vector<Geom> parts;
        for (size_t m : members[i]) {
            parts.push_back(Clone(cells[m].shape.get()));
            for (const auto& [name, a] : cells[m].names) c.names[name] += a;
        }
        c.shape = Valid(UnionAll(parts));
        c.area = area[i];
        out.push_back(std::move(c));
    }
    return out;
}

// Splits a nation's land into what it keeps (its main land and the parts chained to it) and
// what is far-flung.
void SplitFarFlung(Geom land, Geom& kept, std::vector<Geom>& farFlung) {
    std::vector<Geom> parts = PolygonParts(land.get());
    std::vector<Geom> big;
    for (Geom& p : parts)
        if (Area(p.get()) >= kMinNationPart) big.push_back(std::move(p));
    std::stable_sort(big.begin(), big.end(),
                     [](const Geom& a, const Geom& b) { return Area(a.get()) > Area(b.get()); });
    std::vector<bool> in(big.size(), false);
    std::vector<Envelope> env;
    for (const Geom& g : big) env.push_back(EnvelopeOf(g.get()));
    if (!big.empty()) in[0] = true;
    for (size_t i = 0; i < big.size(); ++i) {
        double k = KmPerUnit((env[i].y0 + env[i].y1) * 0.5);
        if (Area(big[i].get()) * k * k >= kNeverFarFlungKm2) in[i] = true;
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < big.size(); ++i) {
            if (in[i]) continue;
            for (size_t j = 0; j < big.size() && !in[i]; ++j) {
                if (!in[j] || EnvelopeGap(env[i], env[j]) > 2 * kFarFlungKm) continue;
                if (DistanceKm(big[i].get(), big[j].get()) <= kFarFlungKm) {
                    in[i] = true;
                    grew = true;
                }
            }
        }
    }
    std::vector<Geom> keep;
    for (size_t i = 0; i < big.size(); ++i) {
        if (in[i])
            keep.push_back(std::move(big[i]));
        else
            farFlung.push_back(std::move(big[i]));
    }
    kept = Valid(UnionAll(keep));
}

std::vector<Cell> SubdivisionCells(const GEOSGeometry* land, const std::string& admin, GeoInput& in) {
    std::vector<Cell> cells;
    for (const Subdivision& s : in.subdivisions) {
        if (s.admin != admin) continue;
        Geom g = Valid(Own(GEOSIntersection(s.shape.get(), land)));
        if (!g || Area(g.get()) < kMinNationPart) continue;
        Cell c;
        c.area = Area(g.get());
        c.shape = std::move(g);
        c.names[s.name] = c.area;
        cells.push_back(std::move(c));
    }
    // Land the subdivision outlines miss (coastal slivers) joins the nearest cell.
    std::vector<Geom> all;
    for (const Cell& c : cells) all.push_back(Clone(c.shape.get()));
    Geom covered = UnionAll(all);
    Geom rest = Valid(Own(GEOSDifference(land, covered.get())));
    std::vector<std::vector<Geom>> extra(cells.size());
    for (Geom& part : PolygonParts(rest.get())) {
        size_t best = 0;
        double bestD = 1e300;
        for (size_t i = 0; i < cells.size(); ++i) {
            double d;
            GEOSDistanceIndexed(part.get(), cells[i].shape.get(), &d);
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        if (!cells.empty()) extra[best].push_back(std::move(part));
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        if (extra[i].empty()) continue;
        extra[i].push_back(std::move(cells[i].shape));
        cells[i].shape = Valid(UnionAll(extra[i]));
        cells[i].area = Area(cells[i].shape.get());
    }
    return cells;
}

std::vector<std::string> Words(const char* s) {
    std::istringstream is(s);
    std::vector<std::string> out;
    std::string w;
    while (is >> w) out.push_back(w);
    return out;
}

}  // namespace

bool PartitionWorld(GeoInput& in, Partition& out, std::string& error) {
    std::map<std::string, int> unitNation;
    for (int n = 0; n < kNationCount; ++n)
        for (const std::string& code : Words(kNations[n].units)) unitNation[code] = n;
    std::set<std::string> dropped;
    for (const std::string& code : Words(kDroppedUnits)) dropped.insert(code);

    std::vector<std::vector<Geom>> nationParts(kNationCount);
    std::vector<std::string> nationAdmin(kNationCount);
    std::vector<Geom> neutral;
    for (MapUnit& u : in.units) {
        auto it = unitNation.find(u.code);
        if (it != unitNation.end()) {
            if (nationParts[it->second].empty()) nationAdmin[it->second] = u.admin;
            nationParts[it->second].push_back(std::move(u.land));
        } else if (!dropped.count(u.code)) {
            neutral.push_back(std::move(u.land));
        }
    }

    out.regions.clear();
    out.regions.resize(kRegionCount);
    for (int n = 0; n < kNationCount; ++n) {
        const NationDef& def = kNations[n];
        if (nationParts[n].empty()) {
            error = std::string("no land for ") + def.name;
            return false;
        }
        Geom kept;
        std::vector<Geom> far;
        SplitFarFlung(UnionAll(nationParts[n]), kept, far);
        for (Geom& f : far) neutral.push_back(std::move(f));

        std::vector<Cell> cells;
        if (kOutlinedSubdivisions.count(nationAdmin[n])) {
            cells = SubdivisionCells(kept.get(), nationAdmin[n], in);
        } else {
            const GEOSPreparedGeometry* prep = GEOSPrepare(kept.get());
            Envelope e = EnvelopeOf(kept.get());
            std::vector<LabelPoint> seeds;
            std::set<std::pair<double, double>> seen;
            for (const LabelPoint& p : in.labels) {
                if (p.x < e.x0 || p.x > e.x1 || p.y < e.y0 || p.y > e.y1) continue;
                if (!seen.insert({p.x, p.y}).second) continue;
                Geom pt = Own(GEOSGeom_createPointFromXY(p.x, p.y));
                if (GEOSPreparedContains(prep, pt.get())) seeds.push_back(p);
            }
            GEOSPreparedGeom_destroy(prep);
            AddSyntheticSeeds(kept.get(), seeds, def.regionCount);
            cells = VoronoiCells(kept.get(), seeds);
        }
        if (int(cells.size()) < def.regionCount) {
            error = std::string("too few cells for ") + def.name + ": " + std::to_string(cells.size());
            return false;
        }
        cells = MergeCells(std::move(cells), def.regionCount);

        // North to south, then west to east, by the centroid.
        std::vector<std::pair<std::pair<double, double>, size_t>> order;
        for (size_t i = 0; i < cells.size(); ++i) {
            Geom c = Own(GEOSGetCentroid(cells[i].shape.get()));
            double x, y;
            GEOSGeomGetX(c.get(), &x);
            GEOSGeomGetY(c.get(), &y);
            order.push_back({{-y, x}, i});
        }
        std::sort(order.begin(), order.end());
        for (size_t k = 0; k < order.size(); ++k) {
            RegionShape& r = out.regions[size_t(def.firstRegion) + k];
            Cell& c = cells[order[k].second];
            r.nation = n;
            r.name = LargestName(c.names);
            r.shape = std::move(c.shape);
        }
    }

    std::vector<Geom> neutralKept;
    for (Geom& g : neutral)
        for (Geom& p : PolygonParts(g.get()))
            if (Area(p.get()) >= kMinNeutralPart) neutralKept.push_back(std::move(p));
    out.neutral = Valid(UnionAll(neutralKept));
    // Nation land wins where neutral land overlaps it (absorbed units drawn twice).
    std::vector<Geom> nationLand;
    for (const RegionShape& r : out.regions) nationLand.push_back(Clone(r.shape.get()));
    Geom allNations = UnionAll(nationLand);
    out.neutral = Valid(Own(GEOSDifference(out.neutral.get(), allNations.get())));
    return true;
}

}  // namespace mapgen
