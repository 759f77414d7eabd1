// Cuts each nation's land into its regions: real subdivisions where the data outlines them,
// elsewhere cells around the subdivisions' label points, merged down to the nation's count.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "Cells.h"

namespace mapgen {

namespace {

// Parts of a nation farther than this from its main land (through a chain of nearer parts)
// are far-flung: Hawaii, the Azores, the Canaries, the Galapagos. They are drawn as neutral land.
// Parts as large as Alaska or Kaliningrad are never far-flung.
constexpr double kFarFlungKm = 600;
// Compared with each polygon separately in SplitFarFlung, so a group of islands is not added up to
// reach it.
constexpr double kNeverFarFlungKm2 = 12000;  // above Hawaii's Big Island, below Kaliningrad
// Specks below these areas (map units squared; one unit is about 1.2 km at the equator) are dropped.
constexpr double kMinNationPart = 1.0;
constexpr double kMinNeutralPart = 3.0;
// Parts of a region smaller than this (km2), apart from its body and touching foreign land, are
// left to no region.
constexpr double kMinCutOffKm2 = 2500;

// Matched against the admin code of the first map unit found for a nation. These nations take
// their cells from SubdivisionCells; the others go through label points, synthetic seeds and
// SplitCells. An outlined nation gets no synthetic seeds, so its outlines alone must give at least
// as many cells as it has regions.
const std::set<std::string> kOutlinedSubdivisions = {"USA", "BRA", "CAN", "AUS"};

// Lakes at least this large on the map (units squared) are water at both detail levels: the
// smallest region's area (the log says so when a lake left as land is larger than it).
constexpr double kMinLakeArea = 950;
// A place this close to a region's coast (a harbour on the sea's side of the line) is its.
constexpr double kPlaceCoastKm = 25;
// Regions grow around the capital and the largest cities of at least kAnchorTown people, each at
// least kAnchorSpread x the side of an average region from those chosen before (Giza is Cairo's).
constexpr double kAnchorTown = 100000;
constexpr double kAnchorSpread = 0.5;
// A place anchors a region only on land at least this share of an average region.
constexpr double kAnchorIsland = 0.25;
// Each land at least this share of an average region gets an anchor of its own first.
constexpr double kAnchorLand = 0.5;

// Where a nation joins lands of its own that are each as large as half a region or more
// (England, Scotland, Wales, Northern Ireland), marks each cell with the one it lies in: regions
// keep within one.
std::vector<size_t> BigUnits(const GEOSGeometry* land, int need, const std::vector<Geom>& units) {
    std::vector<size_t> big;
    for (size_t u = 0; u < units.size() && need > 1; ++u)
        if (Area(units[u].get()) >= 0.5 * Area(land) / need) big.push_back(u);
    return big;
}

void MarkUnits(std::vector<Cell>& cells, const GEOSGeometry* land, int need, const std::vector<Geom>& units) {
    std::vector<size_t> big = BigUnits(land, need, units);
    if (big.size() < 2) return;
    for (Cell& c : cells) {
        double best = 0;
        for (size_t u : big) {
            Envelope a = EnvelopeOf(c.shape.get()), b = EnvelopeOf(units[u].get());
            if (EnvelopeGap(a, b) > 0) continue;
            Geom both = Own(GEOSIntersection(c.shape.get(), units[u].get()));
            double area = Area(both.get());
            if (area > best) {
                best = area;
                c.unit = int(u);
            }
        }
    }
}

// Marks the cells that regions grow around: the capital first, then the largest cities.
void AnchorCells(std::vector<Cell>& cells, const GEOSGeometry* land, int need, const std::vector<Place>& places,
                 const std::set<std::string>& admins, const std::string& capitalAdmin) {
    if (need <= 1) return;
    Envelope e = EnvelopeOf(land);
    double slack = kPlaceCoastKm / KmPerUnit(std::max(0.0, e.y1));
    std::vector<std::pair<std::pair<bool, double>, const Place*>> order, all;
    for (const Place& p : places) {
        if (!admins.count(p.admin) || p.x < e.x0 - slack || p.x > e.x1 + slack || p.y < e.y0 - slack || p.y > e.y1 + slack) continue;
        bool capital = p.capital && p.admin == capitalAdmin;
        all.push_back({{capital, p.population}, &p});
        if (capital || p.population >= kAnchorTown) order.push_back({{capital, p.population}, &p});
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const double spread = kAnchorSpread * std::sqrt(Area(land) / need);
    // Each land at least kAnchorLand of an average region gets its own anchor first (its most
    // important place, of any size: Ajaccio for Corsica), so that an island is not joined to a
    // city on another.
    std::vector<std::pair<std::pair<bool, double>, const Place*>> first;
    std::vector<Geom> parts = PolygonParts(land);
    std::stable_sort(parts.begin(), parts.end(), [](const Geom& a, const Geom& b) { return Area(a.get()) > Area(b.get()); });
    for (const Geom& part : parts) {
        if (Area(part.get()) < kAnchorLand * Area(land) / need) break;
        for (const auto& o : all) {
            Geom pt = Own(GEOSGeom_createPointFromXY(o.second->x, o.second->y));
            double d = 1e300;
            GEOSDistanceIndexed(part.get(), pt.get(), &d);
            if (d * KmPerUnit(o.second->y) <= kPlaceCoastKm) {
                first.push_back(o);
                break;
            }
        }
    }
    // A place on an island too small to be a region of its own (Mallorca) anchors nothing.
    for (const auto& o : order) {
        Geom pt = Own(GEOSGeom_createPointFromXY(o.second->x, o.second->y));
        double best = 1e300, partArea = 0;
        for (const Geom& part : parts) {
            double d = 1e300;
            GEOSDistanceIndexed(part.get(), pt.get(), &d);
            if (d < best) {
                best = d;
                partArea = Area(part.get());
            }
            if (d == 0) break;
        }
        if (partArea >= kAnchorIsland * Area(land) / need) first.push_back(o);
    }
    std::vector<const Place*> chosen;
    for (const auto& [rank, p] : first) {
        if (std::count(chosen.begin(), chosen.end(), p)) continue;
        if (int(chosen.size()) >= need) break;
        bool near = false;
        for (const Place* q : chosen) near = near || std::hypot(p->x - q->x, p->y - q->y) < spread;
        if (near) continue;
        Geom pt = Own(GEOSGeom_createPointFromXY(p->x, p->y));
        size_t cell = SIZE_MAX;
        double best = kPlaceCoastKm;
        for (size_t i = 0; i < cells.size(); ++i) {
            Envelope c = EnvelopeOf(cells[i].shape.get());
            if (p->x < c.x0 - slack || p->x > c.x1 + slack || p->y < c.y0 - slack || p->y > c.y1 + slack) continue;
            double d = DistanceKm(pt.get(), cells[i].shape.get());
            if (d < best || (d == 0 && best > 0)) {
                best = d;
                cell = i;
            }
            if (d == 0) break;
        }
        if (cell == SIZE_MAX || cells[cell].anchor > 0) continue;
        cells[cell].anchor = rank.first ? 1e12 : p->population;
        cells[cell].anchorX = p->x;
        cells[cell].anchorY = p->y;
        chosen.push_back(p);
    }
}

// The strict comparison keeps the first of two equal areas, which in a sorted map is the
// alphabetically earlier name. An empty map gives an empty string.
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
    // With one subdivision or none there is nothing to divide, so the whole land becomes one cell.
    // The test counts codes, not points: three seeds sharing a code still end here.
    if (byCode.size() <= 1) {
        Cell c;
        c.shape = Clone(land);
        c.area = Area(land);
        c.names[seeds.empty() ? std::string() : seeds[0].name] = c.area;
        c.code = seeds.empty() ? std::string("whole") : seeds[0].code;
        for (const LabelPoint& s : seeds) c.seeds.push_back({s.x, s.y});
        cells.push_back(std::move(c));
        return cells;
    }
    std::vector<GEOSGeometry*> pts;
    for (const LabelPoint& s : seeds) pts.push_back(GEOSGeom_createPointFromXY(s.x, s.y));
    // The collection takes ownership of the points, so they must not be destroyed through pts
    // afterwards.
    Geom multi = Own(GEOSGeom_createCollection(GEOS_MULTIPOINT, pts.data(), unsigned(pts.size())));
    // Tolerance 0 keeps the sites as given, and the last 0 asks for polygons instead of edges.
    // Passing the land as the envelope makes the diagram reach over all of it, even where the land
    // extends far past the outermost seed.
    Geom diagram = Own(GEOSVoronoiDiagram(multi.get(), land, 0.0, 0));
    std::map<std::string, std::vector<Geom>> pieces;
    int n = GEOSGetNumGeometries(diagram.get());
    for (int i = 0; i < n; ++i) {
        const GEOSGeometry* poly = GEOSGetGeometryN(diagram.get(), i);
        const GEOSPreparedGeometry* prep = GEOSPrepare(poly);
        Envelope e = EnvelopeOf(poly);
        int owner = -1;
        // The order of the polygons is not relied on to match the seeds, so each polygon looks for
        // the first seed lying in it. The envelope test is a cheap rejection before the prepared
        // geometry is asked.
        for (size_t s = 0; s < seeds.size() && owner < 0; ++s) {
            if (seeds[s].x < e.x0 || seeds[s].x > e.x1 || seeds[s].y < e.y0 || seeds[s].y > e.y1) continue;
            Geom p = Own(GEOSGeom_createPointFromXY(seeds[s].x, seeds[s].y));
            if (GEOSPreparedIntersects(prep, p.get())) owner = int(s);
        }
        GEOSPreparedGeom_destroy(prep);
        if (owner < 0) continue;
        Geom clipped = Valid(Own(GEOSIntersection(poly, land)));
        // Pieces are gathered by code, not by seed, so a subdivision with several label points
        // ends as one cell. The map is sorted, so cells also come out in code order.
        if (clipped && Area(clipped.get()) > 0) pieces[seeds[size_t(owner)].code].push_back(std::move(clipped));
    }
    for (auto& [code, parts] : pieces) {
        Cell c;
        c.shape = Valid(UnionAll(parts));
        if (!c.shape) continue;
        c.area = Area(c.shape.get());
        // The name comes from the first seed of the code; names on its other seeds are not used.
        c.names[seeds[byCode[code][0]].name] = c.area;
        c.code = code;
        for (size_t i : byCode[code]) c.seeds.push_back({seeds[i].x, seeds[i].y});
        cells.push_back(std::move(c));
    }
    return cells;
}

// Adds seeds where the land has fewer subdivisions than the nation needs regions: grid points
// inside the land, each the farthest from every seed so far.
void AddSyntheticSeeds(const GEOSGeometry* land, std::vector<LabelPoint>& seeds, int need) {
    std::set<std::string> codes;
    for (const LabelPoint& s : seeds) codes.insert(s.code);
    // Distinct codes are counted because VoronoiCells makes cells per code: five seeds with two
    // codes still leave a nation of four regions two short.
    if (int(codes.size()) >= need) return;
    Envelope e = EnvelopeOf(land);
    // Spaces the grid so that about 40 points per needed region fall on the land. With an area of
    // 4000 and four regions, the step is the square root of 4000 / 160, which is 5.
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
    // Land too thin or small for the grid can run out of points first. The seeds then stay short
    // of the need, and the caller's cell count decides whether that is an error.
    while (int(codes.size()) < need && !grid.empty()) {
        size_t best = 0;
        double bestD = -1;
        std::string nearName;
        for (size_t i = 0; i < grid.size(); ++i) {
            // With no seeds at all, every point keeps this huge distance, and the strict
            // comparison below takes the first grid point, in the southernmost row that has one.
            double d = 1e300;
            for (const LabelPoint& s : seeds)
                d = std::min(d, std::hypot(grid[i].first - s.x, grid[i].second - s.y));
            if (d > bestD) {
                bestD = d;
                best = i;
            }
        }
        // A synthetic seed borrows the name of the nearest existing seed, so several cells may
        // carry the same name; NameRegions sorts out such duplicates. With no seed to borrow from,
        // the name stays empty.
        std::string name;
        double nd = 1e300;
        for (const LabelPoint& s : seeds) {
            double d = std::hypot(grid[best].first - s.x, grid[best].second - s.y);
            if (d < nd) {
                nd = d;
                name = s.name;
            }
        }
        // The code must be new, or the seed would fuse with another subdivision and not count
        // towards the need. Numbering restarts at each call, which is enough because seeds belong
        // to one nation.
        std::string code = "synthetic-" + std::to_string(k++);
        seeds.push_back(LabelPoint{grid[best].first, grid[best].second, name, code});
        codes.insert(code);
        grid.erase(grid.begin() + long(best));
    }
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
        if (AreaKm2(big[i].get()) >= kNeverFarFlungKm2) in[i] = true;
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

// Clips each subdivision of the admin code to the given land. The caller has already removed
// far-flung parts, so a subdivision lying wholly in them gives no cell.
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
        c.code = s.code;
        cells.push_back(std::move(c));
    }
    // Land the subdivision outlines miss (coastal slivers) joins the nearest cell.
    std::vector<Geom> all;
    // Copies go into the union so that the cells keep their own shapes.
    for (const Cell& c : cells) all.push_back(Clone(c.shape.get()));
    Geom covered = UnionAll(all);
    Geom rest = Valid(Own(GEOSDifference(land, covered.get())));
    std::vector<std::vector<Geom>> extra(cells.size());
    // Each leftover polygon is judged by itself and goes whole to the nearest cell, the earlier
    // cell winning a tie. They are collected first and united once per cell, so the distances are
    // all measured to the original outlines.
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

// Subdivisions too large for one region (one that would border more regions than a row holds)
// are cut in two at the parallel that halves their area.
void SplitCells(std::vector<Cell>& cells) {
    std::vector<Cell> added;
    for (Cell& c : cells) {
        if (!std::count(std::begin(kSplitSubdivisions), std::end(kSplitSubdivisions), c.code)) continue;
        Envelope e = EnvelopeOf(c.shape.get());
        double lo = e.y0, hi = e.y1;
        for (int i = 0; i < 40; ++i) {
            double mid = (lo + hi) / 2;
            Geom south = Own(GEOSClipByRect(c.shape.get(), e.x0 - 1, e.y0 - 1, e.x1 + 1, mid));
            (Area(south.get()) < c.area / 2 ? lo : hi) = mid;
        }
        std::string name = c.names.begin()->first;
        Cell north;
        north.shape = Valid(Own(GEOSClipByRect(c.shape.get(), e.x0 - 1, lo, e.x1 + 1, e.y1 + 1)));
        north.area = Area(north.shape.get());
        north.names["Northern " + name] = north.area;
        north.code = c.code + "-north";
        c.shape = Valid(Own(GEOSClipByRect(c.shape.get(), e.x0 - 1, e.y0 - 1, e.x1 + 1, lo)));
        c.area = Area(c.shape.get());
        c.names.clear();
        c.names["Southern " + name] = c.area;
        c.code += "-south";
        c.seeds.clear();
        // The halves stay apart: each is a region of its own, as if it held a city.
        for (Cell* half : {&c, &north}) {
            Geom at = Own(GEOSPointOnSurface(half->shape.get()));
            GEOSGeomGetX(at.get(), &half->anchorX);
            GEOSGeomGetY(at.get(), &half->anchorY);
            half->anchor = 1;
        }
        added.push_back(std::move(north));
    }
    for (Cell& c : added) cells.push_back(std::move(c));
}

// A small part of a region, apart from its body and touching another nation's land (a sliver
// beyond a border river, half of a shared islet), is left to no region.
void DropCutOffParts(std::vector<Cell>& cells, int nation, const std::vector<Geom>& lands, std::vector<Geom>& neutral) {
    for (Cell& c : cells) {
        std::vector<Geom> parts = PolygonParts(c.shape.get());
        if (parts.size() < 2) continue;
        size_t body = 0;
        for (size_t i = 1; i < parts.size(); ++i)
            if (Area(parts[i].get()) > Area(parts[body].get())) body = i;
        std::vector<Geom> keep;
        bool changed = false;
        for (size_t i = 0; i < parts.size(); ++i) {
            Envelope e = EnvelopeOf(parts[i].get());
            bool drop = false;
            const double km2 = AreaKm2(parts[i].get());
            for (int m = 0; m < kNationCount && i != body && !drop && km2 < kMinCutOffKm2; ++m) {
                if (m == nation) continue;
                Envelope f = EnvelopeOf(lands[size_t(m)].get());
                if (f.x1 < e.x0 - 1 || f.x0 > e.x1 + 1 || f.y1 < e.y0 - 1 || f.y0 > e.y1 + 1) continue;
                double d = 1e300;
                GEOSDistanceIndexed(parts[i].get(), lands[size_t(m)].get(), &d);
                drop = d < 0.5;
            }
            if (drop) {
                neutral.push_back(std::move(parts[i]));
                changed = true;
            } else {
                keep.push_back(std::move(parts[i]));
            }
        }
        if (changed) {
            c.shape = Valid(UnionAll(keep));
            c.area = Area(c.shape.get());
        }
    }
}

// Islands of a region farther than this from the rest of it (chained from its largest part)
// are left to no region: the map checker allows 400 km, and measures on simplified outlines.
constexpr double kRegionIslandKm = 390;

// Leaves to no region the islands a region holds too far from the rest of it (Franz Josef Land
// past Novaya Zemlya), saying so in the log.
void DropFarIslands(std::vector<Cell>& cells, const std::string& nation, std::vector<Geom>& neutral, std::string& log) {
    for (Cell& c : cells) {
        std::vector<Geom> parts = PolygonParts(c.shape.get());
        if (parts.size() < 2) continue;
        std::stable_sort(parts.begin(), parts.end(), [](const Geom& a, const Geom& b) { return Area(a.get()) > Area(b.get()); });
        std::vector<bool> in(parts.size(), false);
        in[0] = true;
        std::vector<Envelope> env;
        for (const Geom& g : parts) env.push_back(EnvelopeOf(g.get()));
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t i = 0; i < parts.size(); ++i) {
                if (in[i]) continue;
                for (size_t j = 0; j < parts.size() && !in[i]; ++j)
                    if (in[j] && EnvelopeGap(env[i], env[j]) * KmPerUnit(std::max(env[i].y1, env[j].y1)) <= kRegionIslandKm &&
                        DistanceKm(parts[i].get(), parts[j].get()) <= kRegionIslandKm)
                        in[i] = grew = true;
            }
        }
        std::vector<Geom> keep;
        double dropped = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (in[i]) {
                keep.push_back(std::move(parts[i]));
            } else {
                dropped += AreaKm2(parts[i].get());
                neutral.push_back(std::move(parts[i]));
            }
        }
        if (dropped == 0) continue;
        c.shape = Valid(UnionAll(keep));
        c.area = Area(c.shape.get());
        char buf[200];
        std::snprintf(buf, sizeof buf, "%s: islands of %.0f km2 farther than %.0f km from the rest of their region left to no region\n",
                      nation.c_str(), dropped, kRegionIslandKm);
        log += buf;
    }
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

    // Lakes: cut out of every unit's land, so that every region and the neutral land has them.
    std::vector<Geom> water;
    double largestKept = 0;
    std::string largestKeptName;
    for (const Lake& l : in.lakes) {
        double area = Area(l.shape.get());
        if (area >= kMinLakeArea) {
            water.push_back(Clone(l.shape.get()));
        } else if (area > largestKept) {
            largestKept = area;
            largestKeptName = l.name;
        }
    }
    const size_t lakeCount = water.size();
    Geom lakes = Valid(UnionAll(water));
    if (lakes) {
        Envelope le = EnvelopeOf(lakes.get());
        const GEOSPreparedGeometry* lakePrep = GEOSPrepare(lakes.get());
        for (MapUnit& u : in.units) {
            if (!u.land || EnvelopeGap(EnvelopeOf(u.land.get()), le) > 0 || !GEOSPreparedIntersects(lakePrep, u.land.get())) continue;
            u.land = Valid(Own(GEOSDifference(u.land.get(), lakes.get())));
        }
        GEOSPreparedGeom_destroy(lakePrep);
    }

    // Land the data draws inside one unit that the game gives another (south of a parallel).
    for (const LandCut& cut : kLandCuts) {
        MapUnit* from = nullptr;
        MapUnit* to = nullptr;
        for (MapUnit& u : in.units) {
            if (u.code == cut.from) from = &u;
            if (u.code == cut.to) to = &u;
        }
        if (!from || !to) continue;
        Geom south = Own(GEOSClipByRect(from->land.get(), -1, -1, kMapWidth + 1, ProjectY(cut.belowLat)));
        if (!south || GEOSisEmpty(south.get())) continue;
        from->land = Valid(Own(GEOSDifference(from->land.get(), south.get())));
        to->land = Valid(Own(GEOSUnion(to->land.get(), south.get())));
    }

    std::vector<std::vector<Geom>> nationParts(kNationCount), unitLand(kNationCount);
    std::vector<std::string> nationAdmin(kNationCount), capitalAdmin(kNationCount);
    std::vector<std::set<std::string>> unitAdmins(kNationCount);  // the countries whose places a nation's regions hold
    for (int n = 0; n < kNationCount; ++n) {
        const std::vector<std::string> codes = Words(kNations[n].units);
        for (const MapUnit& u : in.units) {
            if (u.code == codes.front()) capitalAdmin[size_t(n)] = u.admin;
            if (std::count(codes.begin(), codes.end(), u.code)) unitAdmins[size_t(n)].insert(u.admin);
        }
    }
    std::vector<Geom> neutral;
    // Why each piece of a nation's land in `neutral` is left to no region (nation, reason); other
    // units' land has nation -1.
    std::vector<std::pair<int, const char*>> why;
    auto tag = [&](int nation, const char* reason) { why.resize(neutral.size(), {nation, reason}); };
    for (MapUnit& u : in.units) {
        auto it = unitNation.find(u.code);
        if (it != unitNation.end()) {
            if (nationParts[it->second].empty()) nationAdmin[it->second] = u.admin;
            unitLand[size_t(it->second)].push_back(Clone(u.land.get()));
            nationParts[it->second].push_back(std::move(u.land));
        } else if (!dropped.count(u.code)) {
            neutral.push_back(std::move(u.land));
        }
    }

    out.regions.clear();
    out.regions.resize(kRegionCount);
    std::vector<Geom> keptLand(kNationCount);
    std::vector<Geom> allLand;
    for (int n = 0; n < kNationCount; ++n) {
        if (nationParts[n].empty()) {
            error = std::string("no land for ") + kNations[n].name;
            return false;
        }
        std::vector<Geom> far;
        SplitFarFlung(UnionAll(nationParts[n]), keptLand[size_t(n)], far);
        allLand.push_back(Clone(keptLand[size_t(n)].get()));
        tag(-1, "");
        for (Geom& f : far) neutral.push_back(std::move(f));
        tag(n, "far from the rest of its nation");
    }
    // Land two nations both hold goes to the smaller one (Western Sahara inside Morocco's outline).
    std::string log;
    for (int a = 0; a < kNationCount; ++a)
        for (int b = a + 1; b < kNationCount; ++b) {
            Geom& ga = keptLand[size_t(a)];
            Geom& gb = keptLand[size_t(b)];
            Envelope ea = EnvelopeOf(ga.get()), eb = EnvelopeOf(gb.get());
            if (ea.x1 < eb.x0 || eb.x1 < ea.x0 || ea.y1 < eb.y0 || eb.y1 < ea.y0 || !GEOSIntersects(ga.get(), gb.get()))
                continue;
            Geom both = Valid(Own(GEOSIntersection(ga.get(), gb.get())));
            double shared = both ? Area(both.get()) : 0;
            if (shared < 1) continue;
            bool toA = Area(ga.get()) < Area(gb.get());
            Geom& loser = toA ? gb : ga;
            loser = Valid(Own(GEOSDifference(loser.get(), both.get())));
            char buf[200];
            std::snprintf(buf, sizeof buf, "%s and %s overlap by %.0f units2: given to %s\n", kNations[a].name,
                          kNations[b].name, shared, toA ? kNations[a].name : kNations[b].name);
            log += buf;
        }
    allLand.clear();
    for (const Geom& g : keptLand) allLand.push_back(Clone(g.get()));
    for (const Geom& g : neutral) allLand.push_back(Clone(g.get()));
    Geom world = UnionAll(allLand);
    const GEOSPreparedGeometry* worldPrep = GEOSPrepare(world.get());

    for (int n = 0; n < kNationCount; ++n) {
        const NationDef& def = kNations[n];
        Geom kept = Clone(keptLand[size_t(n)].get());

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
            // Where the nation joins lands of its own (England, Scotland, ...), each is cut alone,
            // so that no cell reaches across a firth into the next.
            std::vector<size_t> big = BigUnits(kept.get(), def.regionCount, unitLand[size_t(n)]);
            if (big.size() < 2) {
                cells = VoronoiCells(kept.get(), seeds);
            } else {
                std::vector<Geom> lands;
                for (size_t u : big) lands.push_back(Valid(Own(GEOSIntersection(kept.get(), unitLand[size_t(n)][u].get()))));
                std::vector<Geom> covered;
                for (const Geom& l : lands) covered.push_back(Clone(l.get()));
                Geom all = UnionAll(covered);
                Geom rest = Valid(Own(GEOSDifference(kept.get(), all.get())));
                if (rest && Area(rest.get()) > 0) lands.push_back(std::move(rest));
                std::vector<bool> taken(seeds.size(), false);
                for (const Geom& l : lands) {
                    if (!l) continue;
                    const GEOSPreparedGeometry* lp = GEOSPrepare(l.get());
                    std::vector<LabelPoint> mine;
                    for (size_t i = 0; i < seeds.size(); ++i) {
                        Geom pt = Own(GEOSGeom_createPointFromXY(seeds[i].x, seeds[i].y));
                        if (!taken[i] && GEOSPreparedContains(lp, pt.get())) {
                            mine.push_back(seeds[i]);
                            taken[i] = true;
                        }
                    }
                    GEOSPreparedGeom_destroy(lp);
                    for (Cell& c : VoronoiCells(l.get(), mine)) cells.push_back(std::move(c));
                }
            }
            SplitCells(cells);
        }
        if (int(cells.size()) < def.regionCount) {
            error = std::string("too few cells for ") + def.name + ": " + std::to_string(cells.size());
            return false;
        }
        MarkUnits(cells, kept.get(), def.regionCount, unitLand[size_t(n)]);
        AnchorCells(cells, kept.get(), def.regionCount, in.places, unitAdmins[size_t(n)], capitalAdmin[size_t(n)]);
        tag(-1, "");
        cells = MergeIntoRegions(std::move(cells), def.regionCount, worldPrep, def.name, neutral, log);
        tag(n, "an exclave that reaches no other land of its nation across water");
        if (def.regionCount > 1) DropCutOffParts(cells, n, keptLand, neutral);
        tag(n, "a small piece apart from its region's body, touching another nation's land");
        DropFarIslands(cells, def.name, neutral, log);
        tag(n, "islands farther from the rest of their region than a region may reach");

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
            r.names = c.names;
            r.shape = std::move(c.shape);
        }
    }
    GEOSPreparedGeom_destroy(worldPrep);
    std::fputs(log.c_str(), stderr);

    // The places each region holds, the nation's capital first, then by population.
    {
        std::vector<const GEOSPreparedGeometry*> prep;
        std::vector<Envelope> env;
        double smallest = 1e300;
        int smallestRegion = -1;
        for (int r = 0; r < kRegionCount; ++r) {
            prep.push_back(GEOSPrepare(out.regions[size_t(r)].shape.get()));
            env.push_back(EnvelopeOf(out.regions[size_t(r)].shape.get()));
            double area = Area(out.regions[size_t(r)].shape.get());
            if (area < smallest) {
                smallest = area;
                smallestRegion = r;
            }
        }
        std::fprintf(stderr, "lakes: %zu cut out (at least %.0f units2); the smallest region, %d, has %.0f units2\n", lakeCount,
                     kMinLakeArea, smallestRegion, smallest);
        if (largestKept >= smallest)
            std::fprintf(stderr, "lakes: %s (%.0f units2) is left as land but larger than the smallest region\n",
                         largestKeptName.c_str(), largestKept);
        auto nationHolds = [&](int r, const Place& p) { return unitAdmins[size_t(out.regions[size_t(r)].nation)].count(p.admin) > 0; };
        for (const Place& p : in.places) {
            Geom pt = Own(GEOSGeom_createPointFromXY(p.x, p.y));
            int holder = -1;
            double nearest = kPlaceCoastKm;
            for (int r = 0; r < kRegionCount && holder < 0; ++r) {
                const Envelope& e = env[size_t(r)];
                if (p.x < e.x0 || p.x > e.x1 || p.y < e.y0 || p.y > e.y1 || !nationHolds(r, p)) continue;
                if (GEOSPreparedContains(prep[size_t(r)], pt.get())) holder = r;
            }
            for (int r = 0; r < kRegionCount && holder < 0; ++r) {
                const Envelope& e = env[size_t(r)];
                double slack = kPlaceCoastKm / KmPerUnit(p.y);
                if (p.x < e.x0 - slack || p.x > e.x1 + slack || p.y < e.y0 - slack || p.y > e.y1 + slack || !nationHolds(r, p)) continue;
                double d = DistanceKm(pt.get(), out.regions[size_t(r)].shape.get());
                if (d < nearest) {
                    nearest = d;
                    holder = r;
                }
            }
            if (holder >= 0) out.regions[size_t(holder)].places.push_back(&p);
        }
        for (RegionShape& reg : out.regions) {
            const std::string& admin = capitalAdmin[size_t(reg.nation)];
            auto rank = [&](const Place* p) { return std::make_pair(p->capital && p->admin == admin, p->population); };
            std::stable_sort(reg.places.begin(), reg.places.end(), [&](const Place* a, const Place* b) { return rank(a) > rank(b); });
            reg.holdsCapital = !reg.places.empty() && reg.places.front()->capital && reg.places.front()->admin == admin;
        }
        for (const GEOSPreparedGeometry* g : prep) GEOSPreparedGeom_destroy(g);
    }

    // Each drawn piece of a nation's land left to no region, by the place nearest it, for the
    // README's list.
    {
        tag(-1, "");
        std::map<std::tuple<std::string, std::string, std::string>, std::pair<double, int>> pieces;
        std::map<std::tuple<std::string, std::string, std::string>, std::string> where;  // the first piece's lon lat
        for (size_t i = 0; i < neutral.size(); ++i) {
            if (why[i].first < 0) continue;
            const int n = why[i].first;
            for (Geom& p : PolygonParts(neutral[i].get())) {
                if (Area(p.get()) < kMinNeutralPart) continue;
                Geom c = Own(GEOSGetCentroid(p.get()));
                double x = 0, y = 0;
                GEOSGeomGetX(c.get(), &x);
                GEOSGeomGetY(c.get(), &y);
                std::string near = "?";
                double best = 1e300;
                for (const Place& pl : in.places) {
                    if (!unitAdmins[size_t(n)].count(pl.admin)) continue;
                    double d = KmBetween(x, y, pl.x, pl.y);
                    if (d < best) {
                        best = d;
                        near = pl.name;
                    }
                }
                auto& e = pieces[{kNations[n].name, why[i].second, near}];
                e.first += AreaKm2(p.get());
                ++e.second;
                if (e.second == 1) {
                    char at[64];
                    double lon = x / kMapWidth * 360 + kCutLon;
                    std::snprintf(at, sizeof at, "%.1f %.1f", lon > 180 ? lon - 360 : lon, LatOfY(y));
                    where[{kNations[n].name, why[i].second, near}] = at;
                }
            }
        }
        for (const auto& [key, e] : pieces)
            std::fprintf(stderr, "neutral land: %s: %s: near %s (%s), %d piece(s), %.0f km2\n", std::get<0>(key).c_str(),
                         std::get<1>(key).c_str(), std::get<2>(key).c_str(), where[key].c_str(), e.second, e.first);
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
