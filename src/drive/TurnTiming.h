// The per-turn timing every host reports: the median, mean and 95th percentile over turns 100 to
// 300 (the mid game, past the opening's quick turns; all turns when fewer than 100 were played)
// and the slowest turn of all.
#pragma once

#include <vector>

namespace conquest {

constexpr int kTimedFirstTurn = 100, kTimedLastTurn = 300;

struct TurnTimes {
    int first = 0, last = 0;  // the turns the median and percentile cover, 1-based
    double medianMs = 0, meanMs = 0, p95Ms = 0, maxMs = 0;
};

// `ms[i]` is the duration of turn i + 1.
TurnTimes SummariseTurns(const std::vector<double>& ms);

}  // namespace conquest
