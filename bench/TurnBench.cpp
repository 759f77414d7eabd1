// The end-of-turn sequence on the game's map (the stand-in grid until the baked map exists):
// one seeded game, turns 100 to 300, one repetition per turn, so the median aggregate is the
// median over those turns. The literal predicates play the same turns of the same game (the
// two give equal states, which the tests prove), so the two medians compare like with like.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "Host.h"
#include "drive/Sim.h"

namespace conquest {
namespace {

constexpr int kWarmUpTurns = 100;
constexpr int kMeasuredTurns = 200;
constexpr uint64_t kSeed = 1;

struct BenchGame {
    explicit BenchGame(bool literal) {
        std::string error;
        bool standIn = false;
        if (!LoadGameMap(map, error, "", &standIn)) {
            std::fprintf(stderr, "TurnBench: %s\n", error.c_str());
            std::abort();
        }
        if (standIn) std::fprintf(stderr, "TurnBench: no baked map, using the stand-in grid\n");
        h = std::make_unique<HeadlessGame>(map, prefs, kSeed);
        h->game->Start();
        GameScript& g = *h->game->game;
        BeginSelfPlay(g, 0);
        for (int t = 0; t < kWarmUpTurns; ++t) g.NextTurn();
#if !CONQUEST_LITERAL
        g.literalPredicates = literal;
#else
        (void)literal;
#endif
    }
    MapData map;
    MemoryPreferenceStore prefs;
    std::unique_ptr<HeadlessGame> h;
};

void EndOfTurn(benchmark::State& state, bool literal) {
    static std::unique_ptr<BenchGame> games[2];
    std::unique_ptr<BenchGame>& game = games[literal ? 1 : 0];
    if (!game) game = std::make_unique<BenchGame>(literal);
    GameScript& g = *game->h->game->game;
    for (auto _ : state) g.NextTurn();
}

void BM_EndOfTurn(benchmark::State& state) { EndOfTurn(state, false); }
void BM_EndOfTurnLiteral(benchmark::State& state) { EndOfTurn(state, true); }

BENCHMARK(BM_EndOfTurn)->Iterations(1)->Repetitions(kMeasuredTurns)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndOfTurnLiteral)
    ->Iterations(1)
    ->Repetitions(kMeasuredTurns)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace conquest
