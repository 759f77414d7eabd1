// The page's timelapse, watching and daily world: the world history of the game (or of a world
// watched on a copy) read a turn at a time, its markers and chart, and the history's storage.
// Every string comes back as the other entry points' do (pointer, cq_str_len).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "WebServices.h"
#include "drive/WatchWorld.h"
#include "info/DailyWorld.h"
#include "info/FilmText.h"
#include "info/WorldHistory.h"
#include "platform/HistoryStore.h"
#include "scene/MapScene.h"
#include "shell/FilmScript.h"
#include "shell/Game.h"
#include "shell/StateHash.h"

#define CQ_EXPORT(name) extern "C" __attribute__((export_name(#name)))

using namespace conquest;

namespace {

// The saved game's history for the page: what local storage held, and the blob a save asks to
// keep, taken by the page after the save (cq_history_take).
class PageHistoryStore : public HistoryStore {
public:
    bool Save(const std::vector<uint8_t>& blob) override {
        pending = blob;
        waiting = true;
        stored = blob;
        has = true;
        return true;
    }
    bool Load(std::vector<uint8_t>& out) const override {
        out = has ? stored : std::vector<uint8_t>{};
        return has;
    }
    std::vector<uint8_t> stored, pending;
    bool has = false, waiting = false;
};

struct Film {
    PageHistoryStore store;
    std::unique_ptr<WorldWatch> watch;
    std::unique_ptr<HistoryCursor> cursor;
    const WorldHistory* source = nullptr;
    const GameScript* sourceGame = nullptr;
    std::vector<HistoryMarker> markers;
    std::vector<int32_t> chartNations;
    std::vector<int16_t> chart;  // regions by turn, chartNations.size() a turn
    std::array<int32_t, kHistoryNations> troops{};
    MapScene scene;                 // the timelapse's map: holders in, colours out
    std::vector<int16_t> holders;   // the cursor's, as the scene takes them
    DailyWorld daily;
    int32_t scratch[8] = {};
};

Film film;

GameScript* Live() {
    Game* game = WebGame();
    return game ? game->game.get() : nullptr;
}

const char* Str(std::string s) { return WebStr(std::move(s)); }

const GameScript* SourceGame(int32_t source) {
    if (source == 1) return film.watch ? &film.watch->g() : nullptr;
    return Live();
}

}  // namespace

// ---------------------------------------------------------------- the history's storage
// After cq_create: the game keeps its history in the page's store from now on.
CQ_EXPORT(cq_history_attach) void cq_history_attach() {
    if (GameScript* g = Live()) g->historyStore = &film.store;
}
// What local storage held (before Resume).
CQ_EXPORT(cq_history_put) void cq_history_put(const uint8_t* data, uint32_t size) {
    film.store.stored.assign(data, data + size);
    film.store.has = size > 0;
}
// The blob the last save asked to keep, once: its size, 0 when there is none (data: cq_history_data).
CQ_EXPORT(cq_history_take) uint32_t cq_history_take() {
    if (!film.store.waiting) return 0;
    film.store.waiting = false;
    return uint32_t(film.store.pending.size());
}
CQ_EXPORT(cq_history_data) const uint8_t* cq_history_data() { return film.store.pending.data(); }

// The last press of a timelapse or watching button (shell/FilmScript.h's FilmRequest), once.
CQ_EXPORT(cq_film_take) int32_t cq_film_take() {
    Game* game = WebGame();
    return game && game->film ? int32_t(game->film->Take()) : 0;
}
CQ_EXPORT(cq_game_over) int32_t cq_game_over() {
    const GameScript* g = Live();
    return g && g->gameOver ? 1 : 0;
}

// ---------------------------------------------------------------- the timelapse
// Opens the history of the game (source 0) or the watched world (1); its last turn, -1 for none.
CQ_EXPORT(cq_tl_open) int32_t cq_tl_open(int32_t source) {
    film.cursor.reset();
    const GameScript* g = SourceGame(source);
    if (!g || !g->history.Started()) return -1;
    film.sourceGame = g;
    film.source = &g->history;
    film.cursor = std::make_unique<HistoryCursor>(*film.source);
    film.markers = TimelineMarkers(*film.source, film.source->Player());
    film.chartNations = ChartNations(*film.source, film.source->Player(), 6);
    film.chart.clear();
    HistoryCursor c(*film.source);
    for (int32_t t = film.source->FirstTurn(); t <= film.source->LastTurn(); ++t) {
        c.Seek(t);
        for (int32_t n : film.chartNations) film.chart.push_back(int16_t(c.Regions()[size_t(n)]));
    }
    return film.source->LastTurn();
}
CQ_EXPORT(cq_tl_first) int32_t cq_tl_first() { return film.source ? film.source->FirstTurn() : 0; }
CQ_EXPORT(cq_tl_last) int32_t cq_tl_last() { return film.source ? film.source->LastTurn() : 0; }
CQ_EXPORT(cq_tl_player) int32_t cq_tl_player() { return film.source ? film.source->Player() : -1; }
// The holders at `turn` (one byte a region, 255 for none).
CQ_EXPORT(cq_tl_seek) const uint8_t* cq_tl_seek(int32_t turn) {
    if (!film.cursor) return nullptr;
    film.cursor->Seek(turn);
    const std::vector<uint8_t>& h = film.cursor->Holders();
    if (!film.scene.Bound() && WebMap()) film.scene.Bind(*WebMap());
    film.holders.resize(h.size());
    for (size_t r = 0; r < h.size(); ++r) film.holders[r] = h[r] == kNoHolder ? int16_t(-1) : int16_t(h[r]);
    film.scene.ShowHolders(film.holders.data(), int32_t(h.size()), film.source ? film.source->Player() : -1);
    film.scene.ClearDirty();
    return h.data();
}
// The scene's colour of every region at the turn last sought (RGBA bytes, red first).
CQ_EXPORT(cq_tl_colours) const uint32_t* cq_tl_colours() { return film.scene.colour.data(); }
CQ_EXPORT(cq_tl_turn) int32_t cq_tl_turn() { return film.cursor ? film.cursor->Turn() : 0; }
CQ_EXPORT(cq_tl_regions) const int32_t* cq_tl_regions() { return film.cursor ? film.cursor->Regions().data() : nullptr; }
CQ_EXPORT(cq_tl_troops) const int32_t* cq_tl_troops() {
    if (!film.cursor) return nullptr;
    for (size_t n = 0; n < film.troops.size(); ++n)
        film.troops[n] = int32_t(std::min<int64_t>(film.cursor->Troops()[n], 0x7fffffff));
    return film.troops.data();
}
CQ_EXPORT(cq_tl_marker_count) int32_t cq_tl_marker_count() { return int32_t(film.markers.size()); }
// Marker i: kind, turn, nation, count.
CQ_EXPORT(cq_tl_marker) const int32_t* cq_tl_marker(int32_t i) {
    std::memset(film.scratch, 0, sizeof film.scratch);
    if (i < 0 || size_t(i) >= film.markers.size()) return film.scratch;
    const HistoryMarker& m = film.markers[size_t(i)];
    film.scratch[0] = int32_t(m.kind);
    film.scratch[1] = m.turn;
    film.scratch[2] = m.nation;
    film.scratch[3] = m.count;
    return film.scratch;
}
CQ_EXPORT(cq_tl_marker_text) const char* cq_tl_marker_text(int32_t i) {
    if (!film.sourceGame || i < 0 || size_t(i) >= film.markers.size()) return Str("");
    return Str(MarkerText(*film.sourceGame, film.markers[size_t(i)]));
}
CQ_EXPORT(cq_tl_counter) const char* cq_tl_counter(int32_t turn) { return Str(TurnCounterText(turn)); }
CQ_EXPORT(cq_tl_date) const char* cq_tl_date(int32_t turn) { return Str(TurnDateText(turn)); }
CQ_EXPORT(cq_tl_caption) const char* cq_tl_caption(int32_t first, int32_t last) {
    if (!film.sourceGame || !film.source) return Str("");
    return Str(FilmCaption(*film.sourceGame, film.source->Player(), first, last, *film.source));
}
CQ_EXPORT(cq_tl_chart_count) int32_t cq_tl_chart_count() { return int32_t(film.chartNations.size()); }
CQ_EXPORT(cq_tl_chart_nation) int32_t cq_tl_chart_nation(int32_t i) {
    return i >= 0 && size_t(i) < film.chartNations.size() ? film.chartNations[size_t(i)] : -1;
}
// Regions of the chart's nations by turn from the first: cq_tl_chart_count() values a turn.
CQ_EXPORT(cq_tl_chart) const int16_t* cq_tl_chart() { return film.chart.data(); }
CQ_EXPORT(cq_nation_rgb) uint32_t cq_nation_rgb(int32_t n) {
    const GameScript* g = Live();
    if (!g || n < 0 || n >= kNationCount) return 0x5a5a5a;
    const Color c = g->NationsColors[size_t(n)];
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}
CQ_EXPORT(cq_nation_name) const char* cq_nation_name(int32_t n) {
    const GameScript* g = Live();
    return Str(g && n >= 0 && n < kNationCount ? g->CountryName[size_t(n)] : std::string());
}

// ---------------------------------------------------------------- watching
// Keep watching (kind 0: the game's world, copied) or Watch the world (1: a seeded world with the
// player's nation `nation` idle, 0 drawn). 1 when the watch began.
CQ_EXPORT(cq_watch_begin) int32_t cq_watch_begin(int32_t kind, uint32_t seedLo, uint32_t seedHi, int32_t nation) {
    film.cursor.reset();
    film.source = nullptr;
    film.watch.reset();
    GameScript* g = Live();
    if (!g || !WebMap()) return 0;
    if (kind == 0) {
        if (!g->history.Started()) return 0;
        film.watch = std::make_unique<WorldWatch>(*WebMap(), *g);
    } else {
        film.watch = std::make_unique<WorldWatch>(*WebMap(), (uint64_t(seedHi) << 32) | seedLo, nation);
    }
    return 1;
}
// Plays `turns` turns of the watched world; its last turn.
CQ_EXPORT(cq_watch_play) int32_t cq_watch_play(int32_t turns) {
    if (!film.watch) return -1;
    film.watch->Play(turns);
    return film.watch->History().LastTurn();
}
CQ_EXPORT(cq_watch_end) void cq_watch_end() {
    if (film.source && film.watch && film.source == &film.watch->History()) {
        film.cursor.reset();
        film.source = nullptr;
        film.sourceGame = nullptr;
    }
    film.watch.reset();
}

// ---------------------------------------------------------------- today's world
// The world of a local date; 0 for a date that does not exist. Its nation: cq_daily_nation.
CQ_EXPORT(cq_daily_set) int32_t cq_daily_set(int32_t year, int32_t month, int32_t day) {
    return DailyWorldOf(year, month, day, film.daily) ? 1 : 0;
}
CQ_EXPORT(cq_daily_nation) int32_t cq_daily_nation() { return film.daily.selectedID - 1; }
CQ_EXPORT(cq_daily_date) const char* cq_daily_date() { return Str(DailyDateText(film.daily)); }
// Starts the day's world as the game (the menu closes as New Game closes it).
CQ_EXPORT(cq_daily_start) int32_t cq_daily_start() {
    GameScript* g = Live();
    if (!g || film.daily.seed == 0) return 0;
    StartDailyWorld(*g, film.daily);
    g->ClearSelection();
    g->escapeMenuOpen = false;
    g->tree.HideWithChildren(g->QuitMenu->Id());
    return 1;
}
CQ_EXPORT(cq_daily_card) const char* cq_daily_card() {
    const GameScript* g = Live();
    return Str(g ? DailyCardText(*g, film.daily) : std::string());
}
