// How big a stronghold's tower is on its region. The template's size is the tower on a region with
// room for it; on a smaller region the tower shrinks to a share of the room its region's box gives
// around the troop label, so it never spreads over neighbouring nations.
#pragma once

#include "platform/Math.h"

namespace conquest {

// The share of that room a tower takes: the rest keeps the region's own colour visible around it.
inline constexpr float kTowerRoomShare = 0.7f;

// `largest`: the template's size (width, height); the region's box by its centre and size; `at`:
// where the tower stands (the troop label). The result keeps the template's proportions.
Vec2 TowerSizeInRegion(Vec2 largest, Vec2 boxCenter, Vec2 boxSize, Vec2 at);

}  // namespace conquest
