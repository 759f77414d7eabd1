// The world history of a 1,000-turn seeded game on the game's map (seed 1, random nation, the
// player idle as `conquest sim` plays): its size, writing and reading its blob, the whole save
// and load of the game with it, a timelapse seek to any turn, and what recording costs a turn.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Host.h"
#include "drive/Sim.h"
#include "drive/WatchWorld.h"
#include "platform/HistoryStore.h"
#include "platform/RecordPreferences.h"

namespace conquest {
namespace {

constexpr int32_t kTurns = 1000;

const MapData& TheMap() {
    static MapData map = [] {
        MapData m;
        std::string error;
        if (!LoadGameMap(m, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        return m;
    }();
    return map;
}

struct Played {
    RecordPreferenceStore prefs;
    MemoryHistoryStore store;
    std::string record;
    std::unique_ptr<HeadlessGame> host;
    GameScript& g() { return *host->game->game; }
};

Played& ThousandTurns() {
    static Played* p = [] {
        auto* q = new Played;
        q->prefs.writer = [q](const std::string& r) {
            q->record = r;
            return true;
        };
        q->host = std::make_unique<HeadlessGame>(TheMap(), q->prefs, 1);
        q->host->game->Start();
        BeginSelfPlay(q->g(), 0);
        q->g().historyStore = &q->store;
        for (int32_t t = 0; t < kTurns; ++t) PlayTurn(q->g(), false);
        return q;
    }();
    return *p;
}

void Counters(benchmark::State& state, const WorldHistory& h) {
    state.counters["turns"] = double(h.LastTurn() - h.FirstTurn());
    state.counters["delta_bytes"] = double(h.DeltaBytes());
    state.counters["stored_bytes"] = double(h.StoredBytes());
}

void BM_History_WriteBlob(benchmark::State& state) {
    Played& p = ThousandTurns();
    std::vector<uint8_t> blob;
    for (auto _ : state) {
        p.g().history.Serialize(blob, 42);
        benchmark::DoNotOptimize(blob.data());
    }
    Counters(state, p.g().history);
    state.counters["blob_bytes"] = double(blob.size());
}
BENCHMARK(BM_History_WriteBlob)->Unit(benchmark::kMicrosecond);

void BM_History_ReadBlob(benchmark::State& state) {
    Played& p = ThousandTurns();
    std::vector<uint8_t> blob;
    p.g().history.Serialize(blob, 42);
    WorldHistory h;
    for (auto _ : state)
        if (!h.Adopt(blob, p.g().RegN, p.g().MyColorIndex, p.g().record.turn, 42)) state.SkipWithError("refused");
    Counters(state, h);
}
BENCHMARK(BM_History_ReadBlob)->Unit(benchmark::kMicrosecond);

// SaveGame with the history and the one-record store's flush: what the page pays, storage aside.
void BM_History_SaveGameWithHistory(benchmark::State& state) {
    Played& p = ThousandTurns();
    for (auto _ : state) {
        p.g().SaveGame();
        p.prefs.Flush();
    }
    Counters(state, p.g().history);
    state.counters["record_bytes"] = double(p.record.size());
}
BENCHMARK(BM_History_SaveGameWithHistory)->Unit(benchmark::kMicrosecond);

void BM_History_LoadGameWithHistory(benchmark::State& state) {
    Played& p = ThousandTurns();
    p.g().SaveGame();
    p.prefs.Flush();
    std::string error;
    for (auto _ : state) {
        if (!p.prefs.Parse(p.record, error) || !p.g().LoadGame()) state.SkipWithError("load failed");
        if (p.g().history.FirstTurn() != 0) state.SkipWithError("history not adopted");
    }
    Counters(state, p.g().history);
}
BENCHMARK(BM_History_LoadGameWithHistory)->Unit(benchmark::kMicrosecond);

// A drag across the timeline: seeks back and forth over the whole game.
void BM_History_Seek(benchmark::State& state) {
    Played& p = ThousandTurns();
    HistoryCursor c(p.g().history);
    int32_t t = 0;
    for (auto _ : state) {
        t = (t + 397) % (kTurns + 1);
        c.Seek(t);
        benchmark::DoNotOptimize(c.Holders().data());
    }
}
BENCHMARK(BM_History_Seek)->Unit(benchmark::kMicrosecond);

// One turn's recording (holders, troops, delta) on the played world, without the turn's rules.
void BM_History_EndTurn(benchmark::State& state) {
    Played& p = ThousandTurns();
    GameScript& g = p.g();
    WorldHistory h;
    h.Begin(g, g.record.turn);
    for (auto _ : state) {
        ++g.record.turn;
        h.EndTurn(g);
    }
    g.record.turn = kTurns;
}
BENCHMARK(BM_History_EndTurn)->Unit(benchmark::kMicrosecond);

// Keep watching: a copy of a seeded game's world (seed 1, random nation, at its start) plays 300
// turns with the player idle; turns_per_second is the watcher's rate, the page's is in
// `make -C hosts/web bench`.
void BM_WorldWatch_300Turns(benchmark::State& state) {
    SelfPlayGame game(TheMap(), 1, 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto watch = std::make_unique<WorldWatch>(TheMap(), game.g());
        state.ResumeTiming();
        watch->Play(300);
        state.PauseTiming();
        watch.reset();
        state.ResumeTiming();
    }
    state.counters["turns_per_second"] = benchmark::Counter(300.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorldWatch_300Turns)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace conquest
