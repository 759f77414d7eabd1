// A fingerprint of the board: FNV-1a (64-bit) over every region's owner and troops, in region
// order. Hosts print it so a seeded game can be compared across builds (native and browser).
#pragma once

#include <cstdint>

namespace conquest {

class GameScript;

// Per region: the owner's nation index (-1 when the tint is no nation's), then the troops, each
// as four little-endian bytes.
uint64_t StateHash(const GameScript& game);

}  // namespace conquest
