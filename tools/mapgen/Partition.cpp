// Cuts each nation's land into its regions: real subdivisions where the data outlines them,
// elsewhere cells around the subdivisions' label points, merged down to the nation's count.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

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
    // Parts under kMinNationPart are left out here and appear in neither result.
    std::vector<Geom> parts = PolygonParts(land.get());
    std::vector<Geom> big;
    for (Geom& p : parts)
        if (Area(p.get()) >= kMinNationPart) big.push_back(std::move(p));
    // Largest first, so index 0 is the main land from which the chain starts. The order is by map
    // area, not km2.
    std::stable_sort(big.begin(), big.end(),
                     [](const Geom& a, const Geom& b) { return Area(a.get()) > Area(b.get()); });
    std::vector<bool> in(big.size(), false);
    std::vector<Envelope> env;
    for (const Geom& g : big) env.push_back(EnvelopeOf(g.get()));
    if (!big.empty()) in[0] = true;
    for (size_t i = 0; i < big.size(); ++i) {
        // The scale changes with latitude, so it is taken at the middle of the part's envelope and
        // squared for an area. At about 1.2 km per unit, 12000 km2 is some 8300 square units.
        double k = KmPerUnit((env[i].y0 + env[i].y1) * 0.5);
        if (Area(big[i].get()) * k * k >= kNeverFarFlungKm2) in[i] = true;
    }
    // Repeats until a pass adds nothing, because a part may be reached only through one added
    // later. An island 500 km out is kept, and so is another 500 km beyond it, though that one is
    // 1000 km from the main land.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < big.size(); ++i) {
            if (in[i]) continue;
            for (size_t j = 0; j < big.size() && !in[i]; ++j) {
                // The envelope gap is a cheap filter with twice the limit as slack; only pairs
                // that pass it pay for the exact distance.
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
    // New halves wait here because appending to cells inside the loop could reallocate it and
    // leave c dangling.
    std::vector<Cell> added;
    for (Cell& c : cells) {
        if (!std::count(std::begin(kSplitSubdivisions), std::end(kSplitSubdivisions), c.code)) continue;
        Envelope e = EnvelopeOf(c.shape.get());
        double lo = e.y0, hi = e.y1;
        // Bisection on the parallel: the area south of mid grows as mid rises, so less than half
        // means the cut must move north. For a height of 1000 units the first tries are 500, then
        // 750 or 250; after 40 halvings the interval is negligible.
        for (int i = 0; i < 40; ++i) {
            double mid = (lo + hi) / 2;
            // The rectangle reaches one unit past the envelope on the other three sides, so only
            // the edge at mid cuts the shape.
            Geom south = Own(GEOSClipByRect(c.shape.get(), e.x0 - 1, e.y0 - 1, e.x1 + 1, mid));
            (Area(south.get()) < c.area / 2 ? lo : hi) = mid;
        }
        std::string name = c.names.begin()->first;
        Cell north;
        // The northern half must be cut before c.shape is replaced by the southern one, since both
        // come from the full shape.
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
        // The largest part is the body and is never dropped, so a region cannot lose all its land
        // here.
        size_t body = 0;
        for (size_t i = 1; i < parts.size(); ++i)
            if (Area(parts[i].get()) > Area(parts[body].get())) body = i;
        std::vector<Geom> keep;
        bool changed = false;
        for (size_t i = 0; i < parts.size(); ++i) {
            Envelope e = EnvelopeOf(parts[i].get());
            double k = KmPerUnit((e.y0 + e.y1) * 0.5);
            bool drop = false;
            // The loop condition also does the choosing: the body and parts of 2500 km2 or more
            // never enter it, and it ends at the first foreign land touched.
            for (int m = 0; m < kNationCount && i != body && !drop && Area(parts[i].get()) * k * k < kMinCutOffKm2; ++m) {
                if (m == nation) continue;
                Envelope f = EnvelopeOf(lands[size_t(m)].get());
                // The margin of 1 is wider than the 0.5 used for touching, so this quick rejection
                // cannot skip a land that would count.
                if (f.x1 < e.x0 - 1 || f.x0 > e.x1 + 1 || f.y1 < e.y0 - 1 || f.y0 > e.y1 + 1) continue;
                double d = 1e300;
                GEOSDistanceIndexed(parts[i].get(), lands[size_t(m)].get(), &d);
                // Within half a unit, roughly 0.6 km at the equator, counts as touching, so small
                // gaps between outlines do not hide a shared border.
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

std::vector<std::string> Words(const char* s) {
    std::istringstream is(s);
    std::vector<std::string> out;
    std::string w;
    while (is >> w) out.push_back(w);
    return out;
}

}  // namespace

// Fills out with all regions and the neutral land, or returns false with error set and out
// possibly half filled. The units' land is moved out of in, so the same input cannot be
// partitioned twice.
bool PartitionWorld(GeoInput& in, Partition& out, std::string& error) {
    std::map<std::string, int> unitNation;
    // A unit code listed by two nations would go to the later one, as the map entry is
    // overwritten.
    for (int n = 0; n < kNationCount; ++n)
        for (const std::string& code : Words(kNations[n].units)) unitNation[code] = n;
    std::set<std::string> dropped;
    for (const std::string& code : Words(kDroppedUnits)) dropped.insert(code);

    // Land the data draws inside one unit that the game gives another (south of a parallel).
    for (const LandCut& cut : kLandCuts) {
        MapUnit* from = nullptr;
        MapUnit* to = nullptr;
        for (MapUnit& u : in.units) {
            if (u.code == cut.from) from = &u;
            if (u.code == cut.to) to = &u;
        }
        if (!from || !to) continue;
        // Takes everything in the unit from below the map's edge up to the parallel, over the full
        // map width. The strip must be cut before the unit's land is reduced, as it is then added
        // to the other unit.
        Geom south = Own(GEOSClipByRect(from->land.get(), -1, -1, kMapWidth + 1, ProjectY(cut.belowLat)));
        if (!south || GEOSisEmpty(south.get())) continue;
        from->land = Valid(Own(GEOSDifference(from->land.get(), south.get())));
        to->land = Valid(Own(GEOSUnion(to->land.get(), south.get())));
    }

    std::vector<std::vector<Geom>> nationParts(kNationCount);
    std::vector<std::string> nationAdmin(kNationCount);
    std::vector<Geom> neutral;
    for (MapUnit& u : in.units) {
        auto it = unitNation.find(u.code);
        if (it != unitNation.end()) {
            // Must come before the push: an empty list is how the first unit is recognised, and
            // only that unit sets the admin code.
            if (nationParts[it->second].empty()) nationAdmin[it->second] = u.admin;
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
        for (Geom& f : far) neutral.push_back(std::move(f));
    }
    // Land two nations both hold goes to the smaller one (Western Sahara inside Morocco's outline).
    std::string log;
    for (int a = 0; a < kNationCount; ++a)
        for (int b = a + 1; b < kNationCount; ++b) {
            Geom& ga = keptLand[size_t(a)];
            Geom& gb = keptLand[size_t(b)];
            Envelope ea = EnvelopeOf(ga.get()), eb = EnvelopeOf(gb.get());
            // Tested on envelopes first, since every pair of nations comes through here.
            if (ea.x1 < eb.x0 || eb.x1 < ea.x0 || ea.y1 < eb.y0 || eb.y1 < ea.y0 || !GEOSIntersects(ga.get(), gb.get()))
                continue;
            Geom both = Valid(Own(GEOSIntersection(ga.get(), gb.get())));
            double shared = both ? Area(both.get()) : 0;
            // Overlaps under one square unit are left as they are; neighbouring outlines seldom
            // match exactly.
            if (shared < 1) continue;
            // If lands of 300 and 40 units overlap by 30, the smaller keeps its 40 and the larger
            // falls to 270. Lands are changed in place, so later pairs compare the reduced areas.
            bool toA = Area(ga.get()) < Area(gb.get());
            Geom& loser = toA ? gb : ga;
            loser = Valid(Own(GEOSDifference(loser.get(), both.get())));
            char buf[200];
            std::snprintf(buf, sizeof buf, "%s and %s overlap by %.0f units2: given to %s\n", kNations[a].name,
                          kNations[b].name, shared, toA ? kNations[a].name : kNations[b].name);
            log += buf;
        }
    // Collected from the lands as they stand after the overlaps are settled, together with the
    // neutral land, so world covers everything drawn at this point.
    allLand.clear();
    for (const Geom& g : keptLand) allLand.push_back(Clone(g.get()));
    for (const Geom& g : neutral) allLand.push_back(Clone(g.get()));
    Geom world = UnionAll(allLand);
    // The prepared geometry refers to world and does not copy it, so world must stay alive and
    // unchanged until it is destroyed after the loop.
    const GEOSPreparedGeometry* worldPrep = GEOSPrepare(world.get());

    for (int n = 0; n < kNationCount; ++n) {
        const NationDef& def = kNations[n];
        // Works on a copy because keptLand must stay whole for every nation: DropCutOffParts
        // measures against all of them, including those already divided.
        Geom kept = Clone(keptLand[size_t(n)].get());

        std::vector<Cell> cells;
        if (kOutlinedSubdivisions.count(nationAdmin[n])) {
            cells = SubdivisionCells(kept.get(), nationAdmin[n], in);
        } else {
            const GEOSPreparedGeometry* prep = GEOSPrepare(kept.get());
            Envelope e = EnvelopeOf(kept.get());
            std::vector<LabelPoint> seeds;
            std::set<std::pair<double, double>> seen;
            // Labels are assigned by position, not by admin code, so land a nation absorbs brings
            // its labels along.
            for (const LabelPoint& p : in.labels) {
                if (p.x < e.x0 || p.x > e.x1 || p.y < e.y0 || p.y > e.y1) continue;
                // Two labels on one spot would share a single Voronoi polygon; the second code
                // would count towards the need yet get no cell. The first label in the input is
                // kept.
                if (!seen.insert({p.x, p.y}).second) continue;
                Geom pt = Own(GEOSGeom_createPointFromXY(p.x, p.y));
                if (GEOSPreparedContains(prep, pt.get())) seeds.push_back(p);
            }
            GEOSPreparedGeom_destroy(prep);
            AddSyntheticSeeds(kept.get(), seeds, def.regionCount);
            cells = VoronoiCells(kept.get(), seeds);
            SplitCells(cells);
        }
        // Merging only reduces the number of cells, so a shortage has to stop the run here: three
        // cells cannot fill five regions.
        if (int(cells.size()) < def.regionCount) {
            error = std::string("too few cells for ") + def.name + ": " + std::to_string(cells.size());
            return false;
        }
        cells = MergeIntoRegions(std::move(cells), def.regionCount, worldPrep, def.name, neutral, log);
        // A nation with a single region keeps all its parts, however small or close to a
        // neighbour.
        if (def.regionCount > 1) DropCutOffParts(cells, n, keptLand, neutral);

        // North to south, then west to east, by the centroid.
        std::vector<std::pair<std::pair<double, double>, size_t>> order;
        for (size_t i = 0; i < cells.size(); ++i) {
            Geom c = Own(GEOSGetCentroid(cells[i].shape.get()));
            double x, y;
            GEOSGeomGetX(c.get(), &x);
            GEOSGeomGetY(c.get(), &y);
            // Negating y puts the north first in an ascending sort: centroids at (10, 50) and (5,
            // 40) get the keys (-50, 10) and (-40, 5), so the first one leads although it lies
            // further east.
            order.push_back({{-y, x}, i});
        }
        std::sort(order.begin(), order.end());
        for (size_t k = 0; k < order.size(); ++k) {
            // A nation's regions fill consecutive slots from firstRegion, so this sort decides
            // which region gets which index.
            RegionShape& r = out.regions[size_t(def.firstRegion) + k];
            Cell& c = cells[order[k].second];
            r.nation = n;
            // A provisional name; NameRegions replaces it, working from the full table of names
            // and areas stored next.
            r.name = LargestName(c.names);
            r.names = c.names;
            r.shape = std::move(c.shape);
        }
    }
    GEOSPreparedGeom_destroy(worldPrep);
    // The notes on overlaps and merges are printed together once every nation is done; a run that
    // fails earlier prints none of them.
    std::fputs(log.c_str(), stderr);

    std::vector<Geom> neutralKept;
    for (Geom& g : neutral)
        for (Geom& p : PolygonParts(g.get()))
            if (Area(p.get()) >= kMinNeutralPart) neutralKept.push_back(std::move(p));
    out.neutral = Valid(UnionAll(neutralKept));
    // Nation land wins where neutral land overlaps it (absorbed units drawn twice).
    std::vector<Geom> nationLand;
    // Copies, because the regions keep their shapes as the result.
    for (const RegionShape& r : out.regions) nationLand.push_back(Clone(r.shape.get()));
    // Built from the finished regions and not from keptLand, so parts that DropCutOffParts gave up
    // stay neutral and are not subtracted again.
    Geom allNations = UnionAll(nationLand);
    out.neutral = Valid(Own(GEOSDifference(out.neutral.get(), allNations.get())));
    return true;
}

}  // namespace mapgen
