// The map's region shapes as triangles, for hosts that draw them natively: each region's outline
// at both detail levels triangulated once, at construction (about 50 ms for the world map), as
// indices into the outline's own points, so the points need no copy.
#pragma once

#include <cstdint>
#include <vector>

#include "content/MapData.h"

namespace conquest {

class MapMesh {
public:
    explicit MapMesh(const MapData& map);

    // Three indices a triangle into map.regions[r].outline[detail].points.
    const std::vector<uint32_t>& Triangles(int32_t region, MapDetail detail);
    // The same for the land of no region (into map.neutral[detail].points).
    const std::vector<uint32_t>& NeutralTriangles(MapDetail detail);

    const MapData& map;

private:
    struct Shape {
        std::vector<uint32_t> indices;
        bool built = false;
    };
    const std::vector<uint32_t>& Built(Shape& s, const MapOutline& o);
    std::vector<Shape> shapes_[2];
    Shape neutral_[2];
};

}  // namespace conquest
