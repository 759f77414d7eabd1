// The reported turn timing covers turns 100 to 300, or every turn of a shorter game.
#include <gtest/gtest.h>

#include <vector>

#include "drive/TurnTiming.h"

namespace conquest {
namespace {

std::vector<double> Turns(int n) {  // turn t takes t ms
    std::vector<double> ms;
    for (int t = 1; t <= n; ++t) ms.push_back(t);
    return ms;
}

TEST(TurnTiming, MedianMeanAndPercentileOverTurns100To300MaxOverAll) {
    struct Case {
        int turns, first, last;
        double median, p95, max;
    };
    const Case cases[] = {
        {500, 100, 300, 200, 290, 500},  // 201 turns measured: nearest rank 191 is turn 290
        {300, 100, 300, 200, 290, 300},
        {150, 100, 150, 125, 148, 150},
        {40, 1, 40, 20.5, 38, 40},  // too short for the mid game: every turn
    };
    for (const Case& c : cases) {
        const TurnTimes t = SummariseTurns(Turns(c.turns));
        EXPECT_EQ(t.first, c.first) << c.turns;
        EXPECT_EQ(t.last, c.last) << c.turns;
        EXPECT_DOUBLE_EQ(t.medianMs, c.median) << c.turns;
        EXPECT_DOUBLE_EQ(t.p95Ms, c.p95) << c.turns;
        EXPECT_DOUBLE_EQ(t.maxMs, c.max) << c.turns;
    }
    std::vector<double> slowLast = Turns(300);
    slowLast.back() = 1000;  // moves the mean, not the median
    EXPECT_DOUBLE_EQ(SummariseTurns(slowLast).meanMs, (39900.0 + 1000) / 201);
    EXPECT_DOUBLE_EQ(SummariseTurns(slowLast).medianMs, 200);
    EXPECT_DOUBLE_EQ(SummariseTurns(Turns(40)).meanMs, 20.5);
    EXPECT_EQ(SummariseTurns({}).medianMs, 0);
}

}  // namespace
}  // namespace conquest
