#include "content/TowerSize.h"

#include <algorithm>
#include <cmath>

namespace conquest {

Vec2 TowerSizeInRegion(Vec2 largest, Vec2 boxCenter, Vec2 boxSize, Vec2 at) {
    if (!(largest.x > 0 && largest.y > 0)) return {0, 0};
    // The tower is centred on its point, so the nearer edge of the box on each axis bounds it.
    const float roomX = 2 * std::max(0.0f, boxSize.x / 2 - std::abs(at.x - boxCenter.x));
    const float roomY = 2 * std::max(0.0f, boxSize.y / 2 - std::abs(at.y - boxCenter.y));
    const float scale = std::min({1.0f, kTowerRoomShare * roomX / largest.x, kTowerRoomShare * roomY / largest.y});
    return {largest.x * scale, largest.y * scale};
}

}  // namespace conquest
