// The map view's per-frame costs: a visibility scan of every region, and detail changes across the
// threshold (loads, sprite swaps and the immediate release).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "Host.h"

namespace conquest {
namespace {

struct ViewFixture {
    ViewFixture() {
        std::string error;
        if (!LoadGameMap(map, error)) std::fprintf(stderr, "%s\n", error.c_str());
        host = std::make_unique<HeadlessGame>(map, prefs, 1);
        host->game->Start();
        Camera& cam = host->game->mainCamera;
        cam.position = {map.boundsCenterX, map.boundsCenterY, -10};
        cam.orthographicSize = 3000;  // just inside the threshold: the most regions in view
        GameScript& g = *host->game->game;
        g.cameraMoving = true;
        g.cameraSize = cam.orthographicSize;
    }
    GameScript& g() { return *host->game->game; }
    MapData map;
    MemoryPreferenceStore prefs;
    std::unique_ptr<HeadlessGame> host;
};

void BM_ViewVisibilityScan(benchmark::State& state) {
    ViewFixture f;
    GameScript& g = f.g();
    for (auto _ : state) {
        g.countR = 1;  // the scan's timer has run out
        g.AutoGenerateVisibleRegions();
        benchmark::DoNotOptimize(g.visibleRegions.data());
    }
    state.counters["regions"] = double(g.RegN);
    state.counters["visible"] = double(g.visibleRegions.size());
}
BENCHMARK(BM_ViewVisibilityScan);

// One crossing in (high detail for every region in view) and one out (all back to low detail,
// released at once): per iteration, two detail changes.
void BM_ViewDetailChangeInAndOut(benchmark::State& state) {
    ViewFixture f;
    GameScript& g = f.g();
    Camera& cam = f.host->game->mainCamera;
    g.countR = 1;
    g.AutoGenerateVisibleRegions();
    for (auto _ : state) {
        cam.orthographicSize = 3000;
        g.ChangeTextureSize();
        cam.orthographicSize = 3600;
        g.ChangeTextureSize();
    }
    state.counters["visible"] = double(g.visibleRegions.size());
}
BENCHMARK(BM_ViewDetailChangeInAndOut);

// A zoomed-in moving frame whose scan matches what is shown: nothing to swap.
void BM_ViewDetailChangeSteady(benchmark::State& state) {
    ViewFixture f;
    GameScript& g = f.g();
    g.countR = 1;
    g.AutoGenerateVisibleRegions();
    g.ChangeTextureSize();
    for (auto _ : state) g.ChangeTextureSize();
}
BENCHMARK(BM_ViewDetailChangeSteady);

}  // namespace
}  // namespace conquest
