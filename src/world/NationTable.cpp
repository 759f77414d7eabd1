// The nation table (world/Nations.h) bound to the state record: colour fields, names, densities and
// first start-up regions, by nation index.
#include "world/GameScript.h"
#include "world/Nations.h"

namespace conquest {

namespace {

struct NationBinding {
    Color GameScript::*colorField;
};

// The colour fields in table order.
#define CONQUEST_COLOR_BINDING(name, field, ...) NationBinding{&GameScript::field},
constexpr NationBinding kBindings[kNationCount] = {CONQUEST_NATIONS(CONQUEST_COLOR_BINDING)};
#undef CONQUEST_COLOR_BINDING

}  // namespace

void GameScript::BindNationTable() {
    for (int32_t i = 0; i < kNationCount; ++i) this->*kBindings[i].colorField = MakeColor(kNationRows[i].rgba);
}

void GameScript::CopyNationTables() {
    for (int32_t i = 0; i < kNationCount; ++i) {
        const NationRow& n = kNationRows[i];
        NationsColors[size_t(i)] = this->*kBindings[i].colorField;
        CountryName[size_t(i)] = n.name;
        everyFirstRegion[size_t(i)] = n.firstRegion;
        densityPerCountry[size_t(i)] = float(n.density);
    }
}

}  // namespace conquest
