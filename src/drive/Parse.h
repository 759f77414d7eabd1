// Words of a script line or a command-line option, read as numbers and nations.
#pragma once

#include <cstdint>
#include <string>

#include "world/GameScript.h"

namespace conquest {

// A whole decimal integer: an optional minus, then digits only; false for anything else
// (spaces, a plus, nothing) and for a value past 64 bits.
bool ParseInt(const std::string& text, int64_t& out);
// 1..160 in the nation table's order (nation index + 1; the page's menu list is alphabetical
// instead, see `conquest new --list`), 0 for a random nation, or a nation's name.
bool ParseNation(const GameScript& g, const std::string& text, int32_t& selectedID);

}  // namespace conquest
