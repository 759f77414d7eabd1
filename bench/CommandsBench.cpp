// Player commands on the 832-region map: a frame while the pointer drags an army (every region
// button tracks the press), and a tap that selects a source and one that withdraws it.
#include <benchmark/benchmark.h>

#include "Host.h"

namespace conquest {
namespace {

struct Playing {
    Playing() {
        std::string error;
        ok = LoadGameMap(map, error);
        if (!ok) return;
        h = std::make_unique<HeadlessGame>(map, prefs, 1);
        h->game->Start();
        GameScript& g = *h->game->game;
        g.NewGame(1);
        g.escapeMenuOpen = false;
        h->game->tree.HideWithChildren(g.QuitMenu->Id());
    }
    MapData map;
    MemoryPreferenceStore prefs;
    std::unique_ptr<HeadlessGame> h;
    bool ok = false;
};

void BM_DragFrame(benchmark::State& state) {
    Playing p;
    if (!p.ok) return state.SkipWithError("no map");
    Game& game = *p.h->game;
    DisplayObject& button = *game.game->RegButton[0];
    game.tree.PointerEnter(button.Id());
    game.tree.PointerDown(button.Id());
    game.input.MouseButton(true);
    for (int k = 0; k < 60; ++k) game.Frame(1.0f / 60);  // the drag is under way
    if (!game.game->armyDragStarted) return state.SkipWithError("the drag did not start");
    float x = 0;
    for (auto _ : state) {
        game.input.MouseMove(x = x > 1900 ? 0 : x + 7, 500);  // the line follows the pointer
        game.Frame(1.0f / 60);
    }
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SelectAndWithdraw(benchmark::State& state) {
    Playing p;
    if (!p.ok) return state.SkipWithError("no map");
    GameScript& g = *p.h->game->game;
    g.canSelect = true;
    for (auto _ : state) {
        g.RegionClick(0);
        g.RegionClick(0);
    }
}
BENCHMARK(BM_SelectAndWithdraw)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace conquest
