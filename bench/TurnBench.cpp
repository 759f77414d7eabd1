// The end-of-turn sequence on the game's map in three seeded games: the light one (the idle
// player soon wiped out, difficulty falling to 1), a strong player holding 300 regions at
// difficulty 100, and an empire of 500 regions from the first turn. Each plays turns 100 to 300;
// every turn is followed by a bare loop of as many draws of the same generator as the turn made,
// so the two medians face the same load, and `ratio` is the turn's median over the loop's.
// `ratio_const` compares with a loop of one constant span (the cheapest draw there is).
// BM_EndOfTurnLiteral plays the light game on the literal predicates; BM_DrawsWithCoinFlips is
// the floor a turn's ratio starts from.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "Host.h"
#include "drive/Sim.h"

namespace conquest {
namespace {

constexpr int kWarmUpTurns = 100;
constexpr int kMeasuredTurns = 200;
constexpr uint64_t kSeed = 1;
constexpr int32_t kStrongRegions = 300;
constexpr int32_t kEmpireRegions = 500;

enum class Scenario { kLight, kStrongPlayer, kEmpire };

const MapData& GameMap() {
    static MapData map;
    static bool loaded = false;
    if (!loaded) {
        std::string error;
        bool standIn = false;
        if (!LoadGameMap(map, error, "", &standIn)) {
            std::fprintf(stderr, "TurnBench: %s\n", error.c_str());
            std::abort();
        }
        if (standIn) std::fprintf(stderr, "TurnBench: no baked map, using the stand-in grid\n");
        loaded = true;
    }
    return map;
}

// The player holds the first regions up to `count` (its own kept), difficulty follows.
void HoldRegions(GameScript& g, int32_t count) {
    int32_t held = g.RegionsOccupied(g.MyColor);
    for (int32_t r = 0; r < g.RegN && held < count; ++r)
        if (!g.RegionIs(r, g.MyColor)) {
            g.PaintRegion(r, g.MyColor);
            ++held;
        }
    g.FindRivals();
    g.difficulty = 100;
}

struct BenchGame {
    BenchGame(Scenario s, bool literal) : scenario(s) {
        h = std::make_unique<HeadlessGame>(GameMap(), prefs, kSeed);
        h->game->Start();
        GameScript& g = *h->game->game;
        BeginSelfPlay(g, 0);
        if (s == Scenario::kEmpire) {
            const Color empire = g.NationsColors[size_t(kSeed % kNationCount)];
            for (int32_t r = 0; r < g.RegN && r < kEmpireRegions; ++r)
                if (!g.RegionIs(r, g.MyColor)) g.PaintRegion(r, empire);
            g.FindRivals();
        }
        for (int t = 0; t < kWarmUpTurns; ++t) Turn();
#if !CONQUEST_LITERAL
        g.literalPredicates = literal;
#else
        (void)literal;
#endif
    }
    // The idle strong player would lose its land; it is handed back before every turn, untimed.
    void Prepare() {
        if (scenario == Scenario::kStrongPlayer) HoldRegions(*h->game->game, kStrongRegions);
    }
    void Turn() {
        Prepare();
        h->game->game->NextTurn();
    }
    Scenario scenario;
    MemoryPreferenceStore prefs;
    std::unique_ptr<HeadlessGame> h;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// `draws` draws of span `span`, the span hidden from the compiler: a draw as the rules make it.
double BareLoopMs(Random& rng, uint64_t draws, int32_t span) {
    benchmark::DoNotOptimize(span);
    int32_t sink = 0;
    const auto start = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < draws; ++i) sink += rng.Range(0, span);
    benchmark::DoNotOptimize(sink);
    return MsSince(start);
}

double ConstantSpanLoopMs(Random& rng, uint64_t draws) {
    int32_t sink = 0;
    const auto start = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < draws; ++i) sink += rng.Range(0, 3);
    benchmark::DoNotOptimize(sink);
    return MsSince(start);
}

void EndOfTurn(benchmark::State& state, Scenario scenario, bool literal) {
    BenchGame game(scenario, literal);
    GameScript& g = *game.h->game->game;
    Random bare(kSeed + 1);
    std::vector<double> turnMs, loopMs, constMs, draws, walks;
    for (auto _ : state) {
        for (int t = 0; t < kMeasuredTurns; ++t) {
            game.Prepare();
            const uint64_t before = g.random.Draws();
            const auto start = std::chrono::steady_clock::now();
            g.NextTurn();
            turnMs.push_back(MsSince(start));
            const uint64_t n = g.random.Draws() - before;
            draws.push_back(double(n));
            loopMs.push_back(BareLoopMs(bare, n, 10));
            constMs.push_back(ConstantSpanLoopMs(bare, n));
        }
    }
    const double turn = Median(turnMs), loop = Median(loopMs), constant = Median(constMs);
    state.counters["turn_ms"] = turn;
    state.counters["draws"] = Median(draws);
    state.counters["loop_ms"] = loop;
    state.counters["ratio"] = loop > 0 ? turn / loop : 0;
    state.counters["ratio_const"] = constant > 0 ? turn / constant : 0;
    state.counters["player_regions"] = g.RegionsOccupied(g.MyColor);
}

void BM_EndOfTurnLight(benchmark::State& state) { EndOfTurn(state, Scenario::kLight, false); }
void BM_EndOfTurnStrongPlayer(benchmark::State& state) { EndOfTurn(state, Scenario::kStrongPlayer, false); }
void BM_EndOfTurnEmpire(benchmark::State& state) { EndOfTurn(state, Scenario::kEmpire, false); }
void BM_EndOfTurnLiteral(benchmark::State& state) { EndOfTurn(state, Scenario::kLight, true); }

// What the rules' coin flips cost before any rule runs: the light game's draws as pairs, the
// first a 1-in-3 flip that calls out (as a pair's draw decides whether its rules run), the second
// a plain draw, against the bare loop of as many draws. `ratio` is the flip loop's median over
// the bare loop's: what one unpredictable branch per pair costs where no rule does any work.
[[gnu::noinline]] void Flipped(int32_t& sink, int32_t v) { sink += v * 3; }

void BM_DrawsWithCoinFlips(benchmark::State& state) {
    constexpr uint64_t kDraws = 33662;  // the light game's median turn
    Random rng(kSeed + 1);
    std::vector<double> flipMs, loopMs;
    for (auto _ : state) {
        for (int t = 0; t < kMeasuredTurns; ++t) {
            int32_t sink = 0;
            const auto start = std::chrono::steady_clock::now();
            for (uint64_t i = 0; i < kDraws / 2; ++i) {
                if (rng.Range(0, 3) == 1) Flipped(sink, int32_t(i));
                sink += rng.Range(1, 11);
            }
            benchmark::DoNotOptimize(sink);
            flipMs.push_back(MsSince(start));
            loopMs.push_back(BareLoopMs(rng, kDraws, 10));
        }
    }
    const double flips = Median(flipMs), loop = Median(loopMs);
    state.counters["flips_ms"] = flips;
    state.counters["loop_ms"] = loop;
    state.counters["ratio"] = loop > 0 ? flips / loop : 0;
}

BENCHMARK(BM_EndOfTurnLight)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndOfTurnStrongPlayer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndOfTurnEmpire)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndOfTurnLiteral)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawsWithCoinFlips)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace conquest
