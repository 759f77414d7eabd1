// Troop arithmetic that cannot wrap: every sum and product of troops is taken 64 bits wide and
// held to [0, kTroopCap]. The cap is far above what any played game reaches (a 50,000-turn
// self-play game's largest army is about 165 million), so a game below it plays exactly as it
// would unbounded, and 832 regions at the cap still sum without overflow in 64 bits.
#pragma once

#include <cstdint>

namespace conquest {

inline constexpr int32_t kTroopCap = 1'000'000'000;

constexpr int32_t Troops(int64_t v) { return v < 0 ? 0 : v > kTroopCap ? kTroopCap : int32_t(v); }

inline void AddTroops(int32_t& army, int64_t n) { army = Troops(int64_t(army) + n); }

}  // namespace conquest
