// Region names where the nation is not written beside them: a name two nations share carries its
// nation, a name of one kind stays bare.
#include <gtest/gtest.h>

#include <string>

#include "content/MapData.h"
#include "content/RegionName.h"
#include "world/Nations.h"

namespace conquest {
namespace {

int32_t First(const char* nation) { return kNationRows[NationIndex(nation)].firstRegion; }

TEST(RegionName, SharedNamesCarryTheirNation) {
    MapData m = MakeGridTestMap();
    const int32_t brazil = First("Brasil"), colombia = First("Colombia"), usa = First("United States of America"),
                  georgia = First("Georgia");
    m.regions[size_t(brazil)].name = "Amazonas";
    m.regions[size_t(colombia)].name = "Amazonas";
    m.regions[size_t(usa)].name = "Georgia";
    m.regions[size_t(georgia)].name = "Georgia";
    m.regions[size_t(usa + 1)].name = "Texas";
    m.regions[size_t(usa + 2)].name = "Niger";  // another nation's name
    struct Case {
        int32_t region;
        const char* shown;
    };
    const Case cases[] = {
        {brazil, "Amazonas (Brasil)"},
        {colombia, "Amazonas (Colombia)"},
        {usa, "Georgia (United States of America)"},
        {georgia, "Georgia"},  // the nation's own name needs no nation
        {usa + 1, "Texas"},
        {usa + 2, "Niger (United States of America)"},
        {-1, "Region -1"},
        {int32_t(m.regions.size()), "Region 832"},
    };
    for (const Case& c : cases) EXPECT_EQ(RegionDisplayName(m, c.region), c.shown) << c.region;
}

}  // namespace
}  // namespace conquest
