// The name a region is shown by where its nation is not written beside it (the turn report, the
// region details, the dispatch panel).
#pragma once

#include <cstdint>
#include <string>

#include "content/MapData.h"

namespace conquest {

// The region's name, with its nation added where a region of another nation or another nation
// itself carries the same name: "Amazonas (Brasil)", "Georgia (United States of America)". A
// region outside the nation table's ranges, or an index outside the map, gives its name or
// "Region N".
std::string RegionDisplayName(const MapData& map, int32_t r);

}  // namespace conquest
