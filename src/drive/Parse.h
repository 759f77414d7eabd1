// Words of a script line or a command-line option, read as numbers and nations.
#pragma once

#include <cstdint>
#include <string>

#include "world/GameScript.h"

namespace conquest {

// A whole decimal integer; false for empty text or anything after the digits.
bool ParseInt(const std::string& text, int64_t& out);
// 1..160 in the nation table's order (nation index + 1; the page's menu list is alphabetical
// instead, see `conquest new --list`), 0 for a random nation, or a nation's name.
bool ParseNation(const GameScript& g, const std::string& text, int32_t& selectedID);

}  // namespace conquest
