// What the map marks on a region beyond its tint, derived from the state whenever a host asks:
// the player's land, allies, the emerging empire, the selected source and what a tap on a target
// does (move, gift, attack). Hosts draw these; the tints the rules compare are never touched.
#pragma once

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

// One byte of marks per region into `out` (RegN bytes).
void ComputeRegionMarks(const GameScript& game, uint8_t* out);

// The marks by name ("own ally"), "none" without any: for scripts and tests.
std::string RegionMarkNames(uint8_t marks);

// The colour a region is drawn in: under a target highlight, its holder's (the saved tint).
Tint DisplayTint(const GameScript& game, int32_t r);

}  // namespace conquest
