// What the map marks on a region beyond its tint, derived from the state whenever a host asks:
// the player's land, allies, the emerging empire, the selected source and what a tap on a target
// does (move, gift, attack). Hosts draw these; the tints the rules compare are never touched.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Color.h"

namespace conquest {

class GameScript;

enum RegionMark : uint8_t {
    kMarkOwn = 1,            // held by the player
    kMarkAlly = 2,           // held by one of the player's allies
    kMarkEmpire = 4,         // held by the emerging empire
    kMarkSource = 8,         // the selected region
    kMarkTargetMove = 16,    // a target that is the player's own: troops move
    kMarkTargetGift = 32,    // an ally's: troops are a gift
    kMarkTargetAttack = 64,  // anyone else's: a battle
};

// What every region's marks depend on beyond its holder: taken once for a whole-map pass.
struct MarkContext {
    bool playing = false;
    Color my;
    int32_t source = -1;
    bool empireEmerging = false;
    Color empire;
    std::array<Color, 160> allies{};  // the distinct colours of the player's ally slots
    size_t allyCount = 0;
};
MarkContext MarkContextOf(const GameScript& game);
bool operator==(const MarkContext& a, const MarkContext& b);

// Region r's marks, held by `holder` (its saved tint's colour under a highlight).
uint8_t RegionMarkOf(const MarkContext& c, int32_t r, Color holder, bool highlighted);

// One byte of marks per region into `out` (RegN bytes).
void ComputeRegionMarks(const GameScript& game, uint8_t* out);

// The marks by name ("own ally"), "none" without any: for scripts and tests.
std::string RegionMarkNames(uint8_t marks);

// The colour a region is drawn in: under a target highlight, its holder's (the saved tint).
Tint DisplayTint(const GameScript& game, int32_t r);

}  // namespace conquest
