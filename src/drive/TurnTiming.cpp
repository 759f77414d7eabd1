/*
 * Reduces turn durations to a few figures over a window of turns, except the maximum, which covers
 * them all.
 */
#include "drive/TurnTiming.h"

#include <algorithm>

namespace conquest {

TurnTimes SummariseTurns(const std::vector<double>& ms) {
    TurnTimes t;
    if (ms.empty()) return t;
    const size_t n = ms.size();
    // After 150 turns the window is turns 100 to 150, indexes 99 to 149.
    const size_t from = n >= size_t(kTimedFirstTurn) ? size_t(kTimedFirstTurn - 1) : 0;
    const size_t to = std::min(n, size_t(kTimedLastTurn));
    std::vector<double> window(ms.begin() + std::ptrdiff_t(from), ms.begin() + std::ptrdiff_t(to));
    double sum = 0;
    for (double v : window) sum += v;
    std::sort(window.begin(), window.end());
    const size_t k = window.size();
    t.first = int(from) + 1;
    t.last = int(to);
    t.medianMs = k % 2 ? window[k / 2] : (window[k / 2 - 1] + window[k / 2]) / 2;
    t.meanMs = sum / double(k);
    // Nearest rank.
    const size_t rank = std::clamp(size_t(0.95 * double(k) + 0.999999), size_t(1), k);
    // Adding 0.999999 rounds up: 201 values give 190.95, so rank 191, index 190.
    t.p95Ms = window[rank - 1];
    t.maxMs = *std::max_element(ms.begin(), ms.end());
    return t;
}

}  // namespace conquest
