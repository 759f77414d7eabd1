/*
 * Appends the home nation to a region's name only where the bare name would be ambiguous, taking
 * home from the nation table's fixed index ranges and not from who holds the region in play.
 */
#include "content/RegionName.h"

#include "world/Nations.h"

namespace conquest {

namespace {

// The nation whose index range holds region r, or -1.
int HomeNation(int32_t r) {
    int home = -1;
    for (int i = 0; i < kNationRowCount; ++i)
        if (r >= kNationRows[i].firstRegion && r < kNationRows[i].firstRegion + kNationRows[i].regionCount) home = i;
    return home;
}

}  // namespace

std::string RegionDisplayName(const MapData& map, int32_t r) {
    if (r < 0 || size_t(r) >= map.regions.size() || map.regions[size_t(r)].name.empty()) return "Region " + std::to_string(r);
    const std::string& name = map.regions[size_t(r)].name;
    const int home = HomeNation(r);
    if (home < 0 || name == kNationRows[home].name) return name;  // a nation's only region is named for it
    bool shared = false;
    for (int i = 0; i < kNationRowCount && !shared; ++i) shared = i != home && name == kNationRows[i].name;
    // Regions of the same home nation that share a name do not count, since adding that nation
    // would not tell them apart.
    for (size_t s = 0; s < map.regions.size() && !shared; ++s)
        shared = int32_t(s) != r && map.regions[s].name == name && HomeNation(int32_t(s)) != home;
    if (!shared) return name;
    std::string out = name;
    out.append(" (").append(kNationRows[home].name).append(")");
    return out;
}

}  // namespace conquest
