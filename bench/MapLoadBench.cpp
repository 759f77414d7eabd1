// Loading the real map asset from disk into MapData (budget: under 20 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "content/MapData.h"

static void BM_LoadMapAssetFile(benchmark::State& state) {
    const std::string path = std::string(CONQUEST_CONTENT_DIR) + "/world.map";
    for (auto _ : state) {
        conquest::MapData map;
        std::string error;
        bool ok = conquest::LoadMapAssetFile(path.c_str(), map, error);
        if (!ok) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(map.regions.data());
    }
}
BENCHMARK(BM_LoadMapAssetFile)->Unit(benchmark::kMillisecond);
