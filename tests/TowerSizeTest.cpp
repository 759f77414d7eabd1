// A stronghold's tower against its region's box: full size where there is room, a share of the
// room around its point where there is not, in the template's proportions.
#include <gtest/gtest.h>

#include "content/TowerSize.h"

namespace conquest {
namespace {

TEST(TowerSize, FitsTheRoomAroundItsPoint) {
    const Vec2 largest{300, 500};
    const struct {
        const char* what;
        Vec2 center, size, at;
        float height;  // expected; the width is always 0.6 of it
    } cases[] = {
        {"a region with room keeps the full size", {0, 0}, {2000, 2000}, {0, 0}, 500},
        {"a small square region: its height bounds it", {0, 0}, {100, 100}, {0, 0}, 70},
        {"a wide, low region", {0, 0}, {1000, 60}, {0, 0}, 42},
        {"a tall, narrow region: its width bounds it", {0, 0}, {60, 1000}, {0, 0}, 70},
        {"a point off the centre: the nearer edge bounds it", {0, 0}, {400, 400}, {0, 150}, 70},
        {"a point on the box's edge", {0, 0}, {400, 400}, {200, 0}, 0},
        {"a point outside the box", {0, 0}, {400, 400}, {0, -900}, 0},
    };
    for (const auto& c : cases) {
        const Vec2 got = TowerSizeInRegion(largest, c.center, c.size, c.at);
        EXPECT_NEAR(got.y, c.height, 1e-3f) << c.what;
        EXPECT_NEAR(got.x, 0.6f * c.height, 1e-3f) << c.what;
    }
    EXPECT_EQ(TowerSizeInRegion({0, 0}, {0, 0}, {100, 100}, {0, 0}).y, 0.0f);
}

}  // namespace
}  // namespace conquest
