// Battle odds: one computation as the dispatch slider moves (small, mid-sized, large and
// fortified battles), and the troop targets worked out when the panel opens on a target.
#include <benchmark/benchmark.h>

#include "info/Odds.h"

namespace conquest {
namespace {

BattlePlan Plan(int32_t troops, int64_t defenders, float playerPower, float defenderPower, bool fortified) {
    return BattlePlan{troops, defenders, AttackerLossBound(defenderPower), DefenderLossBound(playerPower, troops),
                      fortified ? 3 : 1, fortified ? 10 : 2};
}

void BM_OddsSliderChange(benchmark::State& state) {
    const BattlePlan cases[] = {Plan(116, 98, 100, 100, false), Plan(2500, 300, 100, 100, true),
                                Plan(50000, 20000, 30, 90, false), Plan(50000, 20000, 5, 5, true)};
    const BattlePlan plan = cases[state.range(0)];
    int32_t step = 0;
    for (auto _ : state) {
        BattlePlan s = plan;
        s.troops = plan.troops - (step++ & 15);  // a slider nudge: a new count each time
        benchmark::DoNotOptimize(ComputeOdds(s));
    }
}
BENCHMARK(BM_OddsSliderChange)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_OddsTroopTargets(benchmark::State& state) {
    const int64_t defenders = state.range(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TroopsForChance(0.5, defenders, 60, 80, 3, 10, 1 << 30));
        benchmark::DoNotOptimize(TroopsForChance(0.9, defenders, 60, 80, 3, 10, 1 << 30));
    }
}
BENCHMARK(BM_OddsTroopTargets)->Arg(98)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace conquest
