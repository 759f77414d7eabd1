/*
 * Finds each region's holder by colour, looking under a target highlight to the saved tint, and
 * packs the region's marks into one byte of flags. Own and ally exclude each other, and they
 * decide the single target mark a highlighted region gets.
 */
#include "shell/RegionMarks.h"

#include "world/GameScript.h"

namespace conquest {

namespace {
bool Highlighted(const GameScript& g, int32_t r) { return TintEquals(g.RegionTint(r), g.MoveColor); }
}  // namespace

Tint DisplayTint(const GameScript& g, int32_t r) {
    return Highlighted(g, r) ? g.RegOrigColor[size_t(r)] : g.RegionTint(r);
}

void ComputeRegionMarks(const GameScript& g, uint8_t* out) {
    const bool playing = g.PlayerHasNation();
    // With the troops menu open attackInit is the source, even when targetsRed is set as well.
    const int32_t source = g.troopsMenuOpen ? g.attackInit : g.targetsRed ? g.attackInitiator : kNoRegion;
    for (int32_t r = 0; r < g.RegN; ++r) {
        const bool highlighted = Highlighted(g, r);
        const Color holder = ToColor(highlighted ? g.RegOrigColor[size_t(r)] : g.RegionTint(r));
        uint8_t m = 0;
        const bool own = playing && holder == g.MyColor;
        const bool ally = playing && !own && g.IsAlly(holder, g.MyColor);
        if (own) m |= kMarkOwn;
        if (ally) m |= kMarkAlly;
        if (g.empireEmerging && holder == g.EmpireColor) m |= kMarkEmpire;
        if (r == source) m |= kMarkSource;
        if (highlighted) m |= own ? kMarkTargetMove : ally ? kMarkTargetGift : kMarkTargetAttack;
        out[size_t(r)] = m;
    }
}

std::string RegionMarkNames(uint8_t marks) {
    // Names stand in bit order: marks of 17 have bits 0 and 4 set and read "own target-move".
    static const char* const kNames[] = {"own", "ally", "empire", "source", "target-move", "target-gift", "target-attack"};
    std::string out;
    for (uint32_t b = 0; b < 7; ++b)
        if (marks >> b & 1u) {
            if (!out.empty()) out += ' ';
            out += kNames[b];
        }
    return out.empty() ? "none" : out;
}

}  // namespace conquest
