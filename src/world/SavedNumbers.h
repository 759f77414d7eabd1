// The numbers of a saved game, and the one list of ranges the rules keep them in. The loader
// refuses a save outside them and the soak checks the live game against the same list after every
// turn, so a state the rules reach always loads and one they cannot never does.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/Nations.h"

namespace conquest {
inline constexpr int32_t kSavedNationCount = kNationRowCount;  // nations a save lists
}

namespace conquest {

class GameScript;

// Mobilization tokens saturate here: far above what a played game holds (the soaks list their
// largest count), and a sum below it never wraps.
inline constexpr int32_t kTokenCap = 1'000'000'000;

// A battle goes exchange by exchange, each taking 0 to RealToInt(power / 10 + 2) - 1 troops off
// a side at the other side's power, so a turn's cost follows troops over power. The sum over the
// regions of army x (a stronghold's largest multiplier) / (the mean loss at the owner's power)
// bounds the exchanges of every battle between two of them: a save above kSavedExchangeCap is
// refused. Natural games hold huge armies at high power, never at power 1 (the soaks list the
// largest sum they reach).
inline constexpr int64_t kSavedExchangeCap = 300'000'000'000;

inline void AddToken(int32_t& tokens) {
    if (tokens < kTokenCap) ++tokens;
}

// Everything the saved game's own keys hold, by the keys' meaning: owners and allies as nation
// indexes (an ally slot kEmptyAllySlot when free), strongholds as 0 or 1.
struct SavedNumbers {
    std::array<float, kSavedNationCount> militarism{}, power{};
    std::array<int32_t, kSavedNationCount> tokens{}, allies{};
    std::vector<int32_t> army, owner, stronghold;
    int32_t myColorIndex = 0, peaceNum = 0;
    float timeBeforeReqruit = 0, difficulty = 0;
};

// What SaveGame would write for the live game. An owner or ally that is no nation's colour becomes
// -1, which the check below refuses.
SavedNumbers TakeSavedNumbers(const GameScript& g);

// The sum above, in exchanges.
int64_t BattleExchanges(const SavedNumbers& s, const GameScript& g);

// Empty when every number lies where the rules keep it; otherwise names the first key that does
// not, as the saved game spells it. `g` gives the map size and the tuning values only.
std::string BrokenSavedNumber(const SavedNumbers& s, const GameScript& g);

}  // namespace conquest
