// The map baker: Natural Earth geodata in, the game's map asset out. Stages, one file each:
// GeoInput (read and project), Partition (nation land, regions), Topology (shared arcs, two
// detail levels), Links (adjacency), Writer (the asset), Render (PNG pictures for review).
#pragma once

#include <geos_c.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mapgen {

constexpr int kNationCount = 160;
constexpr int kRegionCount = 832;
constexpr int kNeutralOwner = kRegionCount;  // owner index of the neutral land in the topology
constexpr int kSea = -1;

struct NationDef {
    const char* name;
    int firstRegion;
    int regionCount;
    int density;
    uint32_t rgba;
    const char* units;  // Natural Earth GU_A3 codes, space separated
};
extern const NationDef kNations[kNationCount];
extern const char* const kDroppedUnits;

// Land that one map unit draws and the game gives another: the part of `from` south of `belowLat`.
struct LandCut {
    const char* from;
    const char* to;
    double belowLat;
};
extern const LandCut kLandCuts[1];
// Subdivision codes cut in two (north and south halves) to keep their rows short.
extern const std::string kSplitSubdivisions[1];

// Miller cylindrical projection, 20480 map units for 360 degrees (troop rects set the start-up
// armies: this width gives about 340,000 troops), the left edge on the Bering Strait (so
// Chukotka and Alaska both stay whole), y = 0 at 60 degrees south.
constexpr double kMapWidth = 20480;
constexpr double kCutLon = -169.0;
constexpr double kSouthLat = -60.0;
constexpr double kNorthLat = 84.0;
constexpr int kQuantum = 4;  // grid quanta per map unit: all baked coordinates are multiples of 1/4
double ProjectX(double lon);  // lon already moved into [kCutLon, kCutLon + 360)
double ProjectY(double lat);
double LatOfY(double y);
double KmPerUnit(double y);  // east-west ground distance of one map unit at height y
double KmPerUnitNorthSouth(double y);  // north-south: Miller stretches latitude by cos(0.8 lat)
// Ground distance of the map line from a to b (km), each axis at its own scale.
double KmBetween(double ax, double ay, double bx, double by);
double AreaKm2(const GEOSGeometry* g);  // at the scales of its envelope's middle
double MapHeight();

struct GeomDeleter {
    void operator()(GEOSGeometry* g) const {
        if (g) GEOSGeom_destroy(g);
    }
};
using Geom = std::unique_ptr<GEOSGeometry, GeomDeleter>;
inline Geom Own(GEOSGeometry* g) { return Geom(g); }
Geom Clone(const GEOSGeometry* g);
Geom Collect(std::vector<Geom>& parts);  // a collection taking ownership of the parts
Geom UnionAll(std::vector<Geom>& parts);
std::vector<Geom> PolygonParts(const GEOSGeometry* g);  // polygons of a (multi)polygon, cloned
double Area(const GEOSGeometry* g);
struct Envelope {
    double x0, y0, x1, y1;
};
Envelope EnvelopeOf(const GEOSGeometry* g);
double EnvelopeGap(const Envelope& a, const Envelope& b);  // 0 where they overlap
Geom Valid(Geom g);  // repaired if invalid, polygons only

struct MapUnit {
    std::string code;   // GU_A3
    std::string admin;  // ADM0_A3 of its country
    Geom land;          // projected, lakes cut out
};

struct LabelPoint {
    double x, y;
    std::string name, code;  // subdivision name, adm1_code
};

struct Subdivision {
    std::string admin, name, code;
    Geom shape;
};

// A city or town of the populated places: where it is, what it is called, how important.
struct Place {
    double x, y;       // projected
    double lon, lat;
    std::string name;         // English name
    std::string subdivision;  // its first-level subdivision (ADM1NAME), may be empty
    std::string admin;        // ADM0_A3 of its country
    bool capital = false;     // its country's capital ("Admin-0 capital")
    double population = 0;    // POP_MAX
};

struct Lake {
    std::string name;
    Geom shape;  // projected
};

struct GeoInput {
    std::vector<MapUnit> units;
    std::vector<Place> places;
    std::vector<Lake> lakes;
    std::vector<LabelPoint> labels;
    std::vector<Subdivision> subdivisions;  // the four nations with outlined subdivisions
};

bool ReadGeoInput(const std::string& dir, GeoInput& out, std::string& error);

struct RegionShape {
    int nation = -1;
    std::string name;
    std::map<std::string, double> names;  // its subdivisions' names -> area
    Geom shape;
    std::vector<const Place*> places;  // the places it holds, the most important first
    bool holdsCapital = false;         // places[0] is its nation's capital
};

// Places that name a region and that the map checker checks: the nation's capital and cities of
// over kBigCity people.
constexpr double kBigCity = 1e6;
struct BakedPlace {
    int region;
    const Place* place;
    std::string name, subdivision;  // as the baker reads them (cleaned)
    bool capital;
};

struct Partition {
    std::vector<RegionShape> regions;  // in region index order
    Geom neutral;
    std::vector<BakedPlace> namedPlaces;  // filled by NameRegions
};

bool PartitionWorld(GeoInput& in, Partition& out, std::string& error);

struct IPt {
    int32_t x, y;  // in quanta
    bool operator==(const IPt& o) const { return x == o.x && y == o.y; }
    bool operator!=(const IPt& o) const { return !(*this == o); }
    bool operator<(const IPt& o) const { return x != o.x ? x < o.x : y < o.y; }
};
using IRing = std::vector<IPt>;  // closed implicitly: last point != first
using IOutline = std::vector<IRing>;

struct Topology {
    // Per owner (regions, then the neutral land): outlines at low and high detail.
    std::vector<IOutline> low, high;
    // Shared land border length (map units) between region pairs a < b.
    std::map<std::pair<int, int>, double> borders;
    // Owner geometry as assigned to the faces, before simplification (for distances).
    std::vector<Geom> owned;
};

bool BuildTopology(const Partition& part, Topology& out, std::string& error);

struct Link {
    int a, b;
    bool sea;
    double km;       // sea links: the water crossed
    double border;   // land links: shared border length in map units
};

std::vector<Link> BuildLinks(const Topology& topo, std::string& log);

// The rectangle start-up troops follow (quanta): the main body and the islands near it.
struct TroopRect {
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
};
std::vector<TroopRect> BuildTroopRects(const Topology& topo, std::string& log);

struct LabelAnchor {
    double x, y;
};
LabelAnchor PlaceLabel(const IOutline& low, const IOutline& high);

// Real names for every region, one of a kind within its nation.
// The name players know for a region the rules named `given` (KnownNames.cpp), else `given`.
std::string KnownRegionName(const std::string& nation, const std::string& given);
// Table entries no region asked for: names the rules no longer give, to mend in the table.
std::string UnusedKnownNames();
void NameRegions(Partition& part, const std::vector<LabelAnchor>& labels);

std::vector<uint8_t> WriteAsset(const Partition& part, const Topology& topo, const std::vector<Link>& links,
                                const std::vector<LabelAnchor>& labels, const std::vector<TroopRect>& troops);

struct RenderView {
    double x0, y0, x1, y1;
    int pixelWidth;
    bool numbers = false;  // region numbers at the label anchors
    bool names = false;    // and their names
    const std::vector<TroopRect>* troops = nullptr;  // troop rectangles drawn dashed, where given
};
bool RenderPng(const std::string& path, const Partition& part, const Topology& topo,
               const std::vector<LabelAnchor>& labels, const std::vector<Link>& links, bool high,
               const RenderView& view);

// High-detail close views (Europe, the Caribbean, Southeast Asia, ...) as DIR/view-NAME.png,
// region numbers written on them.
bool RenderCloseViews(const std::string& dir, const Partition& part, const Topology& topo,
                      const std::vector<LabelAnchor>& labels, const std::vector<Link>& links,
                      const std::vector<TroopRect>& troops);

}  // namespace mapgen
