/*
 * Works out a byte of flags per region from the game's state: who holds it, whether it is the
 * selected source, and what choosing it as a target would do. ComputeRegionMarks takes one
 * MarkContext for the whole pass, finds each region's holder even under a highlight and hands both
 * to RegionMarkOf, which reads nothing else of the game.
 */
#include "shell/RegionMarks.h"

#include <algorithm>
#include <array>

#include "world/GameScript.h"

namespace conquest {

// The header sizes allies with a literal; this stops the build if it and kNationCount drift apart.
static_assert(std::tuple_size<decltype(MarkContext::allies)>::value == size_t(kNationCount));

namespace {
bool Highlighted(const GameScript& g, int32_t r) { return TintEquals(g.RegionTint(r), g.MoveColor); }
}  // namespace

Tint DisplayTint(const GameScript& g, int32_t r) {
    return Highlighted(g, r) ? g.RegOrigColor[size_t(r)] : g.RegionTint(r);
}

MarkContext MarkContextOf(const GameScript& g) {
    MarkContext c;
    c.playing = g.PlayerHasNation();
    c.my = g.MyColor;
    // An open troops menu takes precedence over red targets; with neither, the source is
    // kNoRegion.
    c.source = g.troopsMenuOpen ? g.attackInit : g.targetsRed ? g.attackInitiator : kNoRegion;
    c.empireEmerging = g.empireEmerging;
    c.empire = g.EmpireColor;
    // IsAlly(holder, MyColor) asks the ally slots; their distinct colours are few.
    for (const Color& slot : g.myAllies) {
        const auto end = c.allies.begin() + std::ptrdiff_t(c.allyCount);
        // Searches only the filled part, since the default colour in an unused entry could
        // otherwise count as a match.
        if (std::find(c.allies.begin(), end, slot) == end) c.allies[c.allyCount++] = slot;
    }
    return c;
}

bool operator==(const MarkContext& a, const MarkContext& b) {
    if (a.playing != b.playing || a.my != b.my || a.source != b.source || a.empireEmerging != b.empireEmerging ||
        a.empire != b.empire || a.allyCount != b.allyCount)
        return false;
    // Entries past allyCount are ignored, but order counts: the same colours in another order
    // compare unequal.
    for (size_t k = 0; k < a.allyCount; ++k)
        if (a.allies[k] != b.allies[k]) return false;
    return true;
}

uint8_t RegionMarkOf(const MarkContext& c, int32_t r, Color holder, bool highlighted) {
    const bool own = c.playing && holder == c.my;
    bool ally = false;
    if (c.playing && !own)
        for (size_t k = 0; k < c.allyCount && !ally; ++k) ally = c.allies[k] == holder;
    uint8_t m = 0;
    if (own) m |= kMarkOwn;
    if (ally) m |= kMarkAlly;
    if (c.empireEmerging && holder == c.empire) m |= kMarkEmpire;
    if (r == c.source) m |= kMarkSource;
    // Sets one target bit at most, own before ally. An ally's highlighted region whose holder is
    // also the emerging empire gets 2 + 4 + 32 = 38.
    if (highlighted) m |= own ? kMarkTargetMove : ally ? kMarkTargetGift : kMarkTargetAttack;
    return m;
}

void ComputeRegionMarks(const GameScript& g, uint8_t* out) {
    const MarkContext c = MarkContextOf(g);
    for (int32_t r = 0; r < g.RegN; ++r) {
        const bool highlighted = Highlighted(g, r);
        const Color holder = ToColor(highlighted ? g.RegOrigColor[size_t(r)] : g.RegionTint(r));
        out[size_t(r)] = RegionMarkOf(c, r, holder, highlighted);
    }
}

std::string RegionMarkNames(uint8_t marks) {
    static const char* const kNames[] = {"own", "ally", "empire", "source", "target-move", "target-gift", "target-attack"};
    std::string out;
    // kNames follows the bit order of RegionMark, so 9 (1 + 8) reads "own source".
    for (uint32_t b = 0; b < 7; ++b)
        if (marks >> b & 1u) {
            if (!out.empty()) out += ' ';
            out += kNames[b];
        }
    return out.empty() ? "none" : out;
}

}  // namespace conquest
