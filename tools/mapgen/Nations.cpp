// The game's 160 nations and the Natural Earth map units that make up each one's land, read from
// the game's nation table (src/world/Nations.h: which small neighbours a nation absorbs is its
// last column); units listed nowhere are drawn as neutral land. Far-flung parts are decided in
// Partition.cpp.
#include "mapgen.h"
#include "world/Nations.h"

namespace mapgen {

// The game's nation table, as the baker reads it.
#define MAPGEN_NATION(name, field, rgba, density, first, count, units) NationDef{name, first, count, density, rgba, units},
const NationDef kNations[kNationCount] = {CONQUEST_NATIONS(MAPGEN_NATION)};
#undef MAPGEN_NATION
static_assert(kNationCount == conquest::kNationRowCount);

// Western Sahara is the nation of the whole territory, up to the parallel of 27 degrees 40 minutes.
const LandCut kLandCuts[1] = {{"MAR", "SAH", 27.0 + 40.0 / 60.0}};

// Xinjiang borders eight nations and four provinces: one region could not list them all.
const std::string kSplitSubdivisions[1] = {"CHN-1756"};

// Units that are neither a nation's land nor drawn: the Antarctic and specks of open ocean.
const char* const kDroppedUnits = "ATA ATF HMD SGS IOT BMU SHN PCN";

}  // namespace mapgen
