// One frame of the whole game (every per-frame step, widgets, tutorial, after-frame step) with
// nothing changing, on the 832-region map: the budget is 50 microseconds.
#include <benchmark/benchmark.h>

#include "Host.h"

namespace conquest {
namespace {

void BM_IdleFrame(benchmark::State& state) {
    MapData map;
    std::string error;
    if (!LoadGameMap(map, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    MemoryPreferenceStore prefs;
    HeadlessGame h(map, prefs, 1);
    Game& game = *h.game;
    game.Start();
    game.Frame(1.0f / 60);
    std::vector<Change> changes;
    game.tree.TakeChanges(changes);
    for (auto _ : state) {
        game.Frame(1.0f / 60);
        benchmark::DoNotOptimize(game.tree.HasChanges());
    }
    game.tree.TakeChanges(changes);
    state.counters["changes"] = double(changes.size());
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The map scene's refresh alone (every frame and input call runs one): an idle game, nothing dirty.
void BM_SceneRefresh(benchmark::State& state) {
    MapData map;
    std::string error;
    if (!LoadGameMap(map, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    MemoryPreferenceStore prefs;
    HeadlessGame h(map, prefs, 1);
    Game& game = *h.game;
    game.Start();
    game.Frame(1.0f / 60);
    game.scene.ClearDirty();
    for (auto _ : state) {
        game.RefreshScene();
        benchmark::DoNotOptimize(game.scene.dirtyCount);
    }
    state.counters["dirty"] = double(game.scene.dirtyCount);
}
BENCHMARK(BM_SceneRefresh)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace conquest
