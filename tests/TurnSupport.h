// Helpers for the tests of the turn and the computer nations: predicate modes, painting the
// grid, and finding a seed whose draws take a rule down the branch under test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "TestWorld.h"

namespace conquest {

// The predicate modes this build can run: the literal scans, and (unless built literal) the indexes.
inline std::vector<bool> PredicateModes() {
#if CONQUEST_LITERAL
    return {true};
#else
    return {true, false};
#endif
}

inline void UseLiteral(GameScript& g, bool literal) {
#if CONQUEST_LITERAL
    (void)g;
    (void)literal;
#else
    g.literalPredicates = literal;
#endif
}

inline const char* ModeName(bool literal) { return literal ? "literal" : "indexed"; }

// The stand-in grid: 32 columns, rows 4-neighbour.
constexpr int32_t kCols = 32;
constexpr int32_t Cell(int32_t row, int32_t col) { return row * kCols + col; }

inline void PaintAll(GameScript& g, int32_t nation) {
    for (int32_t r = 0; r < g.RegN; ++r) g.PaintRegion(r, g.NationsColors[size_t(nation)]);
}

inline void Paint(GameScript& g, std::initializer_list<int32_t> regions, int32_t nation) {
    for (int32_t r : regions) g.PaintRegion(r, g.NationsColors[size_t(nation)]);
}

// The first seed from `from` whose fresh generator passes `test`: the test replays the draws the
// rule will make and says whether they take the branch wanted.
inline uint64_t SeedWhere(const std::function<bool(Random&)>& test, uint64_t from = 1) {
    for (uint64_t s = from; s < from + 5000000; ++s) {
        Random r(s);
        if (test(r)) return s;
    }
    ADD_FAILURE() << "no seed takes the branch";
    return from;
}

}  // namespace conquest
