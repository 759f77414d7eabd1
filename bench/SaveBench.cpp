// Saving and loading the game on the map, each with the store behind it: the memory store, the
// one-record store (serialise / parse) and the file store (flush with fsync and rename / open).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "hostlib/FilePreferences.h"
#include "Host.h"
#include "platform/RecordPreferences.h"

namespace conquest {
namespace {

// The function-local static is filled on the first call, which comes from a benchmark's setup, so
// loading the map stays out of the timed loops and later benchmarks reuse the same copy.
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

// A game in progress over `prefs`, with conquests, strongholds and allies.
std::unique_ptr<HeadlessGame> PlayedGame(PreferenceStore& prefs) {
    auto h = std::make_unique<HeadlessGame>(TheMap(), prefs, 9);
    h->game->Start();
    GameScript& g = *h->game->game;
    g.NewGame(24);
    // The modulo keeps the colour index below kNationCount however large r grows.
    for (int32_t r = 0; r < g.RegN; r += 5) g.PaintRegion(r, g.NationsColors[size_t((r * 7) % kNationCount)]);
    // With 832 regions this visits nine: 10, 107, 204 and so on up to 786. Of these, 10 and 495
    // were also repainted by the loop above.
    for (int32_t r = 10; r < g.RegN; r += 97) {
        g.RegArmy[size_t(r)] += 1000;  // the price of a stronghold
        g.BuildStronghold(r);
    }
    g.myAllies[3] = g.NationsColors[42];
    return h;
}

// The directory is made once per process, so both file benchmarks use the same path and a later
// run can find the file an earlier one left.
std::string TempPrefsPath() {
    static std::string dir = [] {
        // mkdtemp overwrites the X's in place, so this has to be a writable array, not a pointer
        // to a literal.
        char name[] = "/tmp/conquest-bench-XXXXXX";
        return std::string(::mkdtemp(name));
    }();
    return dir + "/prefs";
}

void BM_SaveGame_MemoryStore(benchmark::State& state) {
    MemoryPreferenceStore prefs;
    auto h = PlayedGame(prefs);
    for (auto _ : state) h->game->game->SaveGame();
}
BENCHMARK(BM_SaveGame_MemoryStore)->Unit(benchmark::kMicrosecond);

void BM_LoadGame_MemoryStore(benchmark::State& state) {
    MemoryPreferenceStore prefs;
    auto h = PlayedGame(prefs);
    // One untimed save gives LoadGame something to read.
    h->game->game->SaveGame();
    for (auto _ : state)
        if (!h->game->game->LoadGame()) state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadGame_MemoryStore)->Unit(benchmark::kMicrosecond);

void BM_SaveGame_RecordStore(benchmark::State& state) {
    RecordPreferenceStore prefs;
    std::string kept;
    // The writer only copies the record into memory, so the timing includes no disk work; the
    // copy's size is reported after the loop.
    prefs.writer = [&](const std::string& record) {
        kept = record;
        return true;
    };
    auto h = PlayedGame(prefs);
    for (auto _ : state) {
        h->game->game->SaveGame();
        prefs.Flush();
    }
    state.counters["record_bytes"] = double(kept.size());
}
BENCHMARK(BM_SaveGame_RecordStore)->Unit(benchmark::kMicrosecond);

void BM_LoadGame_RecordStore(benchmark::State& state) {
    RecordPreferenceStore prefs;
    auto h = PlayedGame(prefs);
    h->game->game->SaveGame();
    // Serialising once before the loop leaves only parsing and loading in the timing.
    const std::string record = prefs.Serialize();
    std::string error;
    for (auto _ : state) {
        // Parse refills the store that LoadGame then reads, so it must come first; if it fails,
        // LoadGame is not run.
        if (!prefs.Parse(record, error) || !h->game->game->LoadGame()) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadGame_RecordStore)->Unit(benchmark::kMicrosecond);

void BM_SaveGame_FileStore(benchmark::State& state) {
    FilePreferenceStore prefs(TempPrefsPath());
    auto h = PlayedGame(prefs);
    for (auto _ : state) {
        h->game->game->SaveGame();
        // Flushing inside the loop charges each save with its file write.
        if (!prefs.Flush()) state.SkipWithError(prefs.LastError().c_str());
    }
}
BENCHMARK(BM_SaveGame_FileStore)->Unit(benchmark::kMicrosecond);

void BM_LoadGame_FileStore(benchmark::State& state) {
    FilePreferenceStore prefs(TempPrefsPath());
    auto h = PlayedGame(prefs);
    h->game->game->SaveGame();
    // The save must reach the file before the loop, because each iteration opens it again.
    prefs.Flush();
    std::string error;
    for (auto _ : state) {
        if (!prefs.Open(error) || !h->game->game->LoadGame()) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadGame_FileStore)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace conquest
