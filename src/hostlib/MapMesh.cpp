/*
 * Keeps triangle indices for each region and the neutral area at low and high detail, all built in
 * the constructor so that later calls only look them up.
 */
#include "MapMesh.h"

#include "Earcut.h"

namespace conquest {

MapMesh::MapMesh(const MapData& m) : map(m) {
    for (auto& s : shapes_) s.resize(m.regions.size());
    for (MapDetail d : {DetailLow, DetailHigh}) {
        for (size_t r = 0; r < m.regions.size(); ++r) Triangles(int32_t(r), d);
        NeutralTriangles(d);
    }
}

const std::vector<uint32_t>& MapMesh::Built(Shape& s, const MapOutline& o) {
    // A flag rather than a test for empty indices, since an outline may give no triangles.
    if (!s.built) {
        TriangulateOutline(o, s.indices);
        s.built = true;
    }
    return s.indices;
}

const std::vector<uint32_t>& MapMesh::Triangles(int32_t region, MapDetail detail) {
    return Built(shapes_[detail][size_t(region)], map.regions[size_t(region)].outline[detail]);
}

const std::vector<uint32_t>& MapMesh::NeutralTriangles(MapDetail detail) { return Built(neutral_[detail], map.neutral[detail]); }

}  // namespace conquest
