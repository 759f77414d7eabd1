// Reads the gzip-compressed GeoJSON inputs and projects them onto the map plane.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "mapgen.h"

namespace mapgen {

namespace {

// Turns six gzipped GeoJSON layers into map units, subdivisions, label points, places and lakes in
// map coordinates. Each layer is unpacked and parsed whole, then its outlines are cut at the map's
// left edge, clipped to its latitudes, projected, repaired and merged, while points are only
// range-checked and projected. Country outlines are needed first, because map units are trimmed by
// them. The projection, its inverse, the kilometre scales and the geometry helpers lie outside the
// unnamed namespace, so the other stages measure on the same plane.
constexpr double kPi = 3.14159265358979323846;

// Miller's cylindrical projection for a sphere of radius 1: degrees in, 0 at the equator, growing
// northward.
double Miller(double lat) { return 1.25 * std::log(std::tan(kPi / 4 + 0.4 * lat * kPi / 180)); }

bool ReadGz(const std::string& path, std::string& out, std::string& error) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    char buf[1 << 16];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    // gzread gives 0 at the end of the data and a negative number on an error, so the last value
    // tells a full read from a broken one. After a failure `out` may hold part of the text.
    bool ok = n == 0;
    gzclose(f);
    if (!ok) error = "cannot read " + path;
    return ok;
}

bool ReadJson(const std::string& path, nlohmann::json& out, std::string& error) {
    std::string text;
    if (!ReadGz(path, text, error)) return false;
    // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        error = "not JSON: " + path;
        return false;
    }
    return true;
}

// Positions are longitude first, then latitude. The ring must already repeat its first point at
// the end, as GeoJSON rings do; the returned ring owns the sequence.
GEOSGeometry* RingFromJson(const nlohmann::json& ring) {
    size_t n = ring.size();
    GEOSCoordSequence* seq = GEOSCoordSeq_create(unsigned(n), 2);
    for (size_t i = 0; i < n; ++i) {
        GEOSCoordSeq_setXY(seq, unsigned(i), ring[i][0].get<double>(), ring[i][1].get<double>());
    }
    return GEOSGeom_createLinearRing(seq);
}

Geom PolygonFromJson(const nlohmann::json& rings) {
    // A closed ring needs four positions, since a triangle repeats its first corner. A shorter
    // outer ring voids the polygon, while a shorter hole is just left out.
    if (rings.empty() || rings[0].size() < 4) return nullptr;
    GEOSGeometry* shell = RingFromJson(rings[0]);
    std::vector<GEOSGeometry*> holes;
    for (size_t k = 1; k < rings.size(); ++k)
        if (rings[k].size() >= 4) holes.push_back(RingFromJson(rings[k]));
    // The polygon takes over the shell and the holes, but not the array that lists them.
    return Own(GEOSGeom_createPolygon(shell, holes.data(), unsigned(holes.size())));
}

// GEOS calls this for each vertex; returning 1 lets the transform go on. The clamp keeps y between
// 0 and MapHeight().
int ProjectCallback(double* x, double* y, void* userdata) {
    double shift = *static_cast<double*>(userdata);
    *x = ProjectX(*x + shift);
    *y = ProjectY(std::max(kSouthLat, std::min(kNorthLat, *y)));
    return 1;
}

// Clips while still in degrees, where the cut and the latitude limits are straight lines, and only
// then projects. Null means that nothing of the shape lies in this window.
Geom ProjectPart(const GEOSGeometry* lonLat, double x0, double x1, double shift) {
    Geom clip = Own(GEOSClipByRect(lonLat, x0, kSouthLat, x1, kNorthLat));
    if (!clip || GEOSisEmpty(clip.get())) return nullptr;
    Geom projected = Own(GEOSGeom_transformXY(clip.get(), ProjectCallback, &shift));
    return Valid(std::move(projected));
}

// A GeoJSON (multi)polygon, cut at the map's left edge, south of the map dropped, projected.
Geom ProjectGeometry(const nlohmann::json& geometry) {
    std::vector<Geom> polys;
    const std::string type = geometry.value("type", "");
    const nlohmann::json& coords = geometry["coordinates"];
    if (type == "Polygon") {
        polys.push_back(PolygonFromJson(coords));
    } else if (type == "MultiPolygon") {
        for (const auto& p : coords) polys.push_back(PolygonFromJson(p));
    }
    std::vector<Geom> parts;
    for (Geom& p : polys) {
        if (!p) continue;
        double minX, minY, maxX, maxY;
        GEOSGeom_getXMin(p.get(), &minX);
        GEOSGeom_getYMin(p.get(), &minY);
        GEOSGeom_getXMax(p.get(), &maxX);
        GEOSGeom_getYMax(p.get(), &maxY);
        if (maxY <= kSouthLat) continue;
        // Both tests can hold: a polygon lying across the cut gives one piece at each side of the
        // map.
        if (maxX > kCutLon) {
            if (Geom g = ProjectPart(p.get(), kCutLon, 180.0, 0.0)) parts.push_back(std::move(g));
        }
        if (minX < kCutLon) {
            // Land west of the cut moves a full turn east, so longitude -179 becomes 181 and lands
            // just right of 179. Outlines split at the 180 degree meridian meet again at the same
            // x (-180 + 360 = 180), and the union below joins them.
            if (Geom g = ProjectPart(p.get(), -180.0, kCutLon, 360.0)) parts.push_back(std::move(g));
        }
    }
    if (parts.empty()) return nullptr;
    return UnionAll(parts);
}

// A missing property and one that isn't a string both give an empty string.
std::string Prop(const nlohmann::json& f, const char* key) {
    const auto& p = f["properties"];
    auto it = p.find(key);
    if (it == p.end() || !it->is_string()) return "";
    return it->get<std::string>();
}

}  // namespace

// The cut maps to 0 and the cut plus 360 to kMapWidth, so callers must add 360 to longitudes west
// of the cut first.
double ProjectX(double lon) { return (lon - kCutLon) / 360.0 * kMapWidth; }
// kMapWidth / (2 * kPi) is the number of map units per radian of longitude, which gives both axes
// the same scale at the equator. y is 0 at kSouthLat and grows northward.
double ProjectY(double lat) { return (Miller(lat) - Miller(kSouthLat)) * kMapWidth / (2 * kPi); }
double MapHeight() { return ProjectY(kNorthLat); }

// Undoes ProjectY: first its scale and offset, then Miller's formula. Check: m = 0 gives 2.5 *
// pi/4 - 5 * pi/8 = 0, the equator.
double LatOfY(double y) {
    double m = y / (kMapWidth / (2 * kPi)) + Miller(kSouthLat);
    return (2.5 * std::atan(std::exp(0.8 * m)) - 5 * kPi / 8) * 180 / kPi;
}

// Kilometres per map unit going east-west: the equator's length over the map width, shrunk as the
// parallels shrink. At 60 degrees it is half the equator's value.
double KmPerUnit(double y) { return 40075.017 / kMapWidth * std::cos(LatOfY(y) * kPi / 180); }
// Miller stretches north-south by 1 / cos(0.8 * lat), less than east-west, so this scale differs:
// at 60 degrees it is cos(48°), about 0.67 of the equator's.
double KmPerUnitNorthSouth(double y) { return 40075.017 / kMapWidth * std::cos(0.8 * LatOfY(y) * kPi / 180); }

// A flat estimate with the scales taken at the middle height, so it is best over short distances.
// It doesn't wrap round the map's edge: the caller must shift one end first.
double KmBetween(double ax, double ay, double bx, double by) {
    double y = std::max(0.0, (ay + by) * 0.5);
    return std::hypot((bx - ax) * KmPerUnit(y), (by - ay) * KmPerUnitNorthSouth(y));
}

// One scale, taken at the middle of the envelope, serves the whole shape, so a tall shape's area
// is approximate.
double AreaKm2(const GEOSGeometry* g) {
    if (!g || GEOSisEmpty(g)) return 0;
    Envelope e = EnvelopeOf(g);
    double y = (e.y0 + e.y1) * 0.5;
    return Area(g) * KmPerUnit(y) * KmPerUnitNorthSouth(y);
}

Geom Clone(const GEOSGeometry* g) { return Own(GEOSGeom_clone(g)); }

// Ownership moves into the collection: null parts are skipped and the caller's vector ends up
// empty. Clone whatever is needed afterwards.
Geom Collect(std::vector<Geom>& parts) {
    std::vector<GEOSGeometry*> raw;
    for (Geom& p : parts)
        if (p) raw.push_back(p.release());
    parts.clear();
    return Own(GEOSGeom_createCollection(GEOS_GEOMETRYCOLLECTION, raw.data(), unsigned(raw.size())));
}

Geom UnionAll(std::vector<Geom>& parts) {
    Geom all = Collect(parts);
    return Own(GEOSUnaryUnion(all.get()));
}

// Descends into nested collections and returns copies of their non-empty polygons; lines and
// points are dropped, and `g` stays the caller's.
std::vector<Geom> PolygonParts(const GEOSGeometry* g) {
    std::vector<Geom> out;
    if (!g) return out;
    int type = GEOSGeomTypeId(g);
    if (type == GEOS_POLYGON) {
        if (!GEOSisEmpty(g)) out.push_back(Clone(g));
    } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        int n = GEOSGetNumGeometries(g);
        for (int i = 0; i < n; ++i) {
            std::vector<Geom> sub = PolygonParts(GEOSGetGeometryN(g, i));
            for (Geom& s : sub) out.push_back(std::move(s));
        }
    }
    return out;
}

double Area(const GEOSGeometry* g) {
    double a = 0;
    if (g) GEOSArea(g, &a);
    return a;
}

// `g` must be neither null nor empty, as an empty geometry has no extent to read.
Envelope EnvelopeOf(const GEOSGeometry* g) {
    Envelope e;
    GEOSGeom_getXMin(g, &e.x0);
    GEOSGeom_getYMin(g, &e.y0);
    GEOSGeom_getXMax(g, &e.x1);
    GEOSGeom_getYMax(g, &e.y1);
    return e;
}

// Overlap on an axis counts as 0. With x ranges 0..10 and 13..20 and y ranges 0..5 and 9..12, the
// gap is hypot(3, 4) = 5. The shapes inside can't be nearer than this.
double EnvelopeGap(const Envelope& a, const Envelope& b) {
    double dx = std::max(0.0, std::max(a.x0 - b.x1, b.x0 - a.x1));
    double dy = std::max(0.0, std::max(a.y0 - b.y1, b.y0 - a.y1));
    return std::sqrt(dx * dx + dy * dy);
}

Geom Valid(Geom g) {
    if (!g) return g;
    // The repair can leave stray lines or points beside the polygons, so only the polygons are
    // kept below. A shape with none left becomes null, which callers must test for.
    if (!GEOSisValid(g.get())) g = Own(GEOSMakeValid(g.get()));
    std::vector<Geom> polys = PolygonParts(g.get());
    if (polys.empty()) return nullptr;
    if (polys.size() == 1) return std::move(polys[0]);
    std::vector<GEOSGeometry*> raw;
    for (Geom& p : polys) raw.push_back(p.release());
    return Own(GEOSGeom_createCollection(GEOS_MULTIPOLYGON, raw.data(), unsigned(raw.size())));
}

bool ReadGeoInput(const std::string& dir, GeoInput& out, std::string& error) {
    nlohmann::json countries, units, admin1, labels, places, lakes;
    if (!ReadJson(dir + "/ne_50m_admin_0_countries_lakes.json.gz", countries, error) ||
        !ReadJson(dir + "/ne_50m_admin_0_map_units.json.gz", units, error) ||
        !ReadJson(dir + "/ne_50m_admin_1_states_provinces_lakes.json.gz", admin1, error) ||
        !ReadJson(dir + "/ne_10m_admin_1_label_points.json.gz", labels, error) ||
        !ReadJson(dir + "/ne_10m_populated_places.json.gz", places, error) ||
        !ReadJson(dir + "/ne_50m_lakes.json.gz", lakes, error))
        return false;

    // Countries with their lakes cut out; map units are intersected with them.
    std::map<std::string, Geom> withLakes;
    for (const auto& f : countries["features"]) {
        Geom g = ProjectGeometry(f["geometry"]);
        // A later feature with the same code replaces the earlier one.
        if (g) withLakes[Prop(f, "ADM0_A3")] = std::move(g);
    }
    for (const auto& f : units["features"]) {
        MapUnit u;
        u.code = Prop(f, "GU_A3");
        u.admin = Prop(f, "ADM0_A3");
        Geom g = ProjectGeometry(f["geometry"]);
        if (!g) continue;
        auto it = withLakes.find(u.admin);
        if (it != withLakes.end()) {
            Geom cut = Valid(Own(GEOSIntersection(g.get(), it->second.get())));
            // The trimmed shape is used only if it keeps more than half the unit's area: of 100, a
            // cut of 70 replaces the unit, while one of 40 is ignored and the unit stays whole.
            if (cut && Area(cut.get()) > 0.5 * Area(g.get())) g = std::move(cut);
        }
        u.land = std::move(g);
        out.units.push_back(std::move(u));
    }
    for (const auto& f : admin1["features"]) {
        Subdivision s;
        s.admin = Prop(f, "adm0_a3");
        s.name = Prop(f, "name");
        s.code = Prop(f, "adm1_code");
        s.shape = ProjectGeometry(f["geometry"]);
        if (s.shape) out.subdivisions.push_back(std::move(s));
    }
    for (const auto& f : labels["features"]) {
        const auto& g = f["geometry"];
        if (g.value("type", "") != "Point") continue;
        double lon = g["coordinates"][0].get<double>(), lat = g["coordinates"][1].get<double>();
        if (lat <= kSouthLat || lat >= kNorthLat) continue;
        // Points skip ProjectGeometry, so the full-turn shift is applied here by hand.
        if (lon < kCutLon) lon += 360;
        out.labels.push_back(LabelPoint{ProjectX(lon), ProjectY(lat), Prop(f, "name"), Prop(f, "adm1_code")});
    }
    for (const auto& f : places["features"]) {
        const auto& p = f["properties"];
        if (!p.contains("LATITUDE") || !p["LATITUDE"].is_number() || !p["LONGITUDE"].is_number()) continue;
        Place place;
        place.lat = p["LATITUDE"].get<double>();
        place.lon = p["LONGITUDE"].get<double>();
        if (place.lat <= kSouthLat || place.lat >= kNorthLat) continue;
        // Only x uses the shifted longitude; place.lon keeps the value as read.
        double lon = place.lon < kCutLon ? place.lon + 360 : place.lon;
        place.x = ProjectX(lon);
        place.y = ProjectY(place.lat);
        place.name = Prop(f, "NAME_EN");
        if (place.name.empty()) place.name = Prop(f, "NAME");
        place.subdivision = Prop(f, "ADM1NAME");
        place.admin = Prop(f, "ADM0_A3");
        place.capital = Prop(f, "FEATURECLA") == "Admin-0 capital";
        if (p.contains("POP_MAX") && p["POP_MAX"].is_number()) place.population = p["POP_MAX"].get<double>();
        out.places.push_back(std::move(place));
    }
    for (const auto& f : lakes["features"]) {
        Lake lake;
        lake.name = Prop(f, "name");
        lake.shape = ProjectGeometry(f["geometry"]);
        if (lake.shape) out.lakes.push_back(std::move(lake));
    }
    return true;
}

}  // namespace mapgen
