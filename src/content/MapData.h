// The world map as the game reads it: regions in region-index order, nation contour objects,
// the map bounds rectangle. Produced by tools/mapgen, read by LoadMapAsset; never edited by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace conquest {

struct MapPoint {
    float x = 0, y = 0;  // map units, y up, always positive
};

// One outline of a region at one detail level: a set of closed rings (outer rings and holes,
// filled with the even-odd rule). Ring k runs over points [ringStart[k], ringStart[k + 1]).
// Outer rings run counter-clockwise and holes clockwise, so the signed ring areas sum to the area.
struct MapOutline {
    std::vector<uint32_t> ringStart;  // ring count + 1 entries, last = points.size()
    std::vector<MapPoint> points;
};

enum MapDetail : int { DetailLow = 0, DetailHigh = 1 };

struct MapRegion {
    std::string name;                 // the name players know it by (RegionDisplayName adds the nation where needed)
    float centerX = 0, centerY = 0;   // centre of the bounding box: the region image's world position
    float width = 0, height = 0;      // bounding box size: the region image's rect
    float labelX = 0, labelY = 0;     // troop label anchor (world), inside the region
    // The rectangle start-up troops follow: the main body and its nearby islands, so that a far
    // island chain does not inflate them. Inside the image rect; equal to it in assets without one.
    float troopX0 = 0, troopY0 = 0, troopX1 = 0, troopY1 = 0;
    std::vector<int32_t> neighbours;  // adjacency row, in the table's order
    std::vector<uint8_t> seaLink;     // one per neighbours entry: 1 where the link crosses water
    MapOutline outline[2];            // DetailLow, DetailHigh
};

struct MapNation {
    float x = 0, y = 0;  // where the camera centres on the nation
    float width = 0;     // contour rect width: the focus move zooms to 1.5 x this
};

// A capital or great city the map was baked with, and the region that holds it.
struct MapPlace {
    int32_t region = -1;
    float x = 0, y = 0;       // map units
    bool capital = false;     // its nation's capital
    int64_t population = 0;   // thousands
    std::string name, subdivision;
};

struct MapData {
    float boundsCenterX = 0, boundsCenterY = 0;  // map bounds rectangle
    float boundsWidth = 0, boundsHeight = 0;
    std::vector<MapRegion> regions;  // 832 for the game's map
    std::vector<MapNation> nations;  // 160
    MapOutline neutral[2];           // land of no region (drawn only), DetailLow and DetailHigh
    bool troopRects = false;         // the regions' troop rectangles came with the map, not from their rects
    std::vector<MapPlace> places;    // optional: what the map checker holds region names to
};

// Parses a map asset image. Never throws; a damaged or truncated image gives false and a
// message in `error`, and leaves `out` unspecified.
bool LoadMapAsset(const uint8_t* data, size_t size, MapData& out, std::string& error);

// The same, a small piece a step, for a host that must not be held up long by one call (the
// page on a phone): the same checks, messages and result. The bytes stay the caller's and must
// outlive the loader.
class MapAssetLoader {
public:
    MapAssetLoader(const uint8_t* data, size_t size, MapData& out);
    ~MapAssetLoader();
    MapAssetLoader(const MapAssetLoader&) = delete;
    MapAssetLoader& operator=(const MapAssetLoader&) = delete;
    // One piece (16 KiB of the checksum, or a few regions); true while there is more to do.
    bool Step();
    bool Failed() const;
    const std::string& Error() const;  // why it failed

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Reads the file at `path` and parses it.
bool LoadMapAssetFile(const char* path, MapData& out, std::string& error);

// A generated stand-in map for tests: 832 square regions on a grid, symmetric 4-neighbour rows,
// 160 nations laid over the ranges of the nation table. Never shipped as the game's map.
MapData MakeGridTestMap();

}  // namespace conquest
