// The module's entry points: the page creates one game, feeds it input and frames, and reads back
// what changed. Every export is plain C over ids and numbers; strings and arrays come back as a
// pointer into module memory, valid until the next call that returns one (length: cq_str_len).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "WebServices.h"
#include "drive/Script.h"
#include "drive/Sim.h"
#include "drive/TurnTiming.h"
#include "input/Panels.h"
#include "input/PointerRouter.h"
#include "platform/RecordPreferences.h"
#include "shell/DemoAds.h"
#include "shell/Game.h"
#include "shell/RegionDetails.h"
#include "shell/RegionMarks.h"
#include "shell/Settings.h"
#include "shell/SoundEffects.h"
#include "view/ZoomInZoomOutScript.h"
#include "shell/StateHash.h"
#include "content/MapStructure.h"
#include "content/RegionHit.h"
#include "content/TutorialContent.h"
#include "scene/HostConstants.h"
#include "scene/MapScene.h"

#define CQ_EXPORT(name) extern "C" __attribute__((export_name(#name)))

using namespace conquest;

// The page's side of storage: writes the record to local storage; 0 when that failed (quota).
#if defined(__wasi__)
__attribute__((import_module("conquest"), import_name("store_record"))) int32_t HostStoreRecord(const char* data,
                                                                                              uint32_t size);
#else
int32_t HostStoreRecord(const char*, uint32_t) { return 1; }
#endif

namespace {

struct WebHost {
    MapData map;
    bool standIn = false;
    bool mapLoaded = false;
    std::string mapProblem;  // why no game may be set up on the map read, or empty
    RecordPreferenceStore prefs;
    int prefsWrites = 0;  // records handed to the page
    WebClock clock;
    WebLog log;
    RecordingAudioPlayer audio;
    DemoAdService ads;
    std::unique_ptr<Game> game;
    std::unique_ptr<MapAssetLoader> mapLoader;  // a map asset being read a step at a time

    std::vector<Change> changes;
    std::vector<int32_t> flat;  // change feed or sprite events as pairs
    std::vector<SpriteEvent> spriteEvents;
    std::vector<float> tutorialOutline;
    std::vector<int32_t> seaLinks;  // region pairs, lower index first
    std::string str;
    float scratch[16] = {};
};

WebHost host;

DisplayObject* Obj(int32_t id) { return host.game ? host.game->tree.Get(id) : nullptr; }

// After an input call that may change the game: the map scene follows at once.
void Touched() {
    if (host.game) host.game->RefreshScene();
}

const char* Str(std::string s) {
    host.str = std::move(s);
    return host.str.c_str();
}

// A baked map was read: whether the game may be set up on it (cq_map_problem), and the sea links
// the page draws. A map without what the game needs of it still serves the hit tests of a few
// regions, but no game is created on it.
int32_t MapRead() {
    host.mapProblem.clear();
    if (std::string error; !CheckMapStructure(host.map, error)) host.mapProblem = "the map cannot be used: " + error;
    host.standIn = false;
    host.mapLoaded = true;
    host.seaLinks.clear();
    for (size_t r = 0; r < host.map.regions.size(); ++r) {
        const MapRegion& g = host.map.regions[r];
        for (size_t k = 0; k < g.neighbours.size() && k < g.seaLink.size(); ++k)
            if (g.seaLink[k] && size_t(g.neighbours[k]) > r) {
                host.seaLinks.push_back(int32_t(r));
                host.seaLinks.push_back(g.neighbours[k]);
            }
    }
    return 0;
}

// Region -1 is the land of no region.
const MapOutline* Outline(int32_t region, int32_t detail) {
    if (region < -1 || (region >= 0 && size_t(region) >= host.map.regions.size()) || detail < 0 || detail > 1)
        return nullptr;
    return region < 0 ? &host.map.neutral[detail] : &host.map.regions[size_t(region)].outline[detail];
}


}  // namespace

// ---------------------------------------------------------------- memory
CQ_EXPORT(cq_alloc) void* cq_alloc(uint32_t size) { return std::malloc(size ? size : 1); }
CQ_EXPORT(cq_free) void cq_free(void* p) { std::free(p); }
CQ_EXPORT(cq_str_len) uint32_t cq_str_len() { return uint32_t(host.str.size()); }
CQ_EXPORT(cq_scratch) float* cq_scratch() { return host.scratch; }

// ---------------------------------------------------------------- map and preferences
// The baked map asset, or none (size 0) for the generated stand-in. 0: baked map read;
// 1: stand-in; -1: the asset is damaged (message: cq_error).
CQ_EXPORT(cq_load_map) int32_t cq_load_map(const uint8_t* data, uint32_t size) {
    if (size == 0) {
        host.map = MakeGridTestMap();
        host.mapProblem.clear();
        host.standIn = true;
        host.mapLoaded = true;
        return 1;
    }
    std::string error;
    if (!LoadMapAsset(data, size, host.map, error)) {
        Str(error.empty() ? "the map asset cannot be read" : error);
        host.mapLoaded = false;
        return -1;
    }
    return MapRead();
}
// The baked map asset read a small piece a call, so that no call holds the page long: after
// cq_map_begin (the bytes stay where they are until the last step), each cq_map_step answers 2
// while there is more to read, then 0 (read) or -1 (damaged, message: cq_error).
CQ_EXPORT(cq_map_begin) void cq_map_begin(const uint8_t* data, uint32_t size) {
    host.mapLoaded = false;
    host.mapLoader = std::make_unique<MapAssetLoader>(data, size, host.map);
}
CQ_EXPORT(cq_map_step) int32_t cq_map_step() {
    if (!host.mapLoader) {
        Str("no map asset is being read");
        return -1;
    }
    if (host.mapLoader->Step()) return 2;
    const bool failed = host.mapLoader->Failed();
    if (failed) Str(host.mapLoader->Error());
    host.mapLoader.reset();
    if (failed) return -1;
    return MapRead();
}
CQ_EXPORT(cq_error) const char* cq_error() { return host.str.c_str(); }

// The stored record; false when it was damaged (the store then stays empty; why: cq_error).
CQ_EXPORT(cq_prefs_parse) int32_t cq_prefs_parse(const char* data, uint32_t size) {
    std::string error;
    if (host.prefs.Parse(std::string(data, size), error)) return 1;
    Str(error);
    return 0;
}
CQ_EXPORT(cq_prefs_record) const char* cq_prefs_record() { return Str(host.prefs.Serialize()); }
// Writes the record out if anything changed; false when the page could not store it.
CQ_EXPORT(cq_prefs_flush) int32_t cq_prefs_flush() { return host.prefs.Flush() ? 1 : 0; }
CQ_EXPORT(cq_prefs_writes) int32_t cq_prefs_writes() { return host.prefsWrites; }
CQ_EXPORT(cq_prefs_has) int32_t cq_prefs_has(const char* key, uint32_t len) {
    return host.prefs.HasKey(std::string(key, len)) ? 1 : 0;
}

// ---------------------------------------------------------------- life
CQ_EXPORT(cq_create)
int32_t cq_create(uint32_t seedLo, uint32_t seedHi, float width, float height, int32_t touch, int32_t utcOffsetMin) {
    if (!host.mapLoaded || host.game) return 0;
    if (!host.mapProblem.empty()) {
        Str(host.mapProblem);
        return 0;
    }
    host.clock.utcOffsetMinutes = utcOffsetMin;
    host.prefs.writer = [](const std::string& record) {
        ++host.prefsWrites;
        return HostStoreRecord(record.data(), uint32_t(record.size())) != 0;
    };
    GameOptions options;
    options.seed = (uint64_t(seedHi) << 32) | seedLo;
    options.adGameId = "web-demo";
    options.screenWidth = width;
    options.screenHeight = height;
    options.platform = touch ? PlatformKind::Touch : PlatformKind::Desktop;
    host.game = std::make_unique<Game>(host.map, HostServices{host.prefs, host.audio, host.ads, host.clock, host.log},
                                       options);
    return 1;
}
CQ_EXPORT(cq_start) void cq_start() {
    if (host.game) host.game->Start();
}
// cq_start a step a call: 1 while steps remain (the page calls nothing else until then).
CQ_EXPORT(cq_start_step) int32_t cq_start_step() { return host.game && host.game->StartStep() ? 1 : 0; }
CQ_EXPORT(cq_frame) void cq_frame(float dt) {
    if (!host.game) return;
    host.game->Frame(dt);
    if (host.ads.Showing()) host.ads.Tick(dt);
}
// Why the map read cannot carry a game (counts, rows, names, caps: content/MapStructure.h), or "".
CQ_EXPORT(cq_map_problem) const char* cq_map_problem() { return Str(host.mapProblem); }
CQ_EXPORT(cq_stand_in) int32_t cq_stand_in() { return host.standIn ? 1 : 0; }
CQ_EXPORT(cq_quit_requested) int32_t cq_quit_requested() { return host.game && host.game->quit.requested ? 1 : 0; }
// Leaving the page counts as quitting: a game in play is saved, the start-up world never is.
CQ_EXPORT(cq_save_if_playing) int32_t cq_save_if_playing() {
    return host.game && host.game->game->SaveGameInPlay() ? 1 : 0;
}
// A saved game the store holds but LoadGame would refuse; the menu's message for one that is
// damaged or could not be read at all; whether the player has a nation (a game was started).
CQ_EXPORT(cq_saved_game_damaged) int32_t cq_saved_game_damaged() {
    return host.game && host.game->game->StoredGameDamaged() ? 1 : 0;
}
CQ_EXPORT(cq_report_uncopied_save) void cq_report_uncopied_save() {
    if (host.game) host.game->game->ReportDamagedSave(false);
}
CQ_EXPORT(cq_turn_number) int32_t cq_turn_number() { return host.game ? host.game->game->record.turn : 0; }
CQ_EXPORT(cq_report_damaged_save) void cq_report_damaged_save() {
    if (host.game) host.game->game->ReportDamagedSave();
}
CQ_EXPORT(cq_has_nation) int32_t cq_has_nation() { return host.game && host.game->game->PlayerHasNation() ? 1 : 0; }
CQ_EXPORT(cq_state_hash) uint64_t cq_state_hash() { return host.game ? StateHash(*host.game->game) : 0; }
// The soak's invariants over the page's own game as the player sees it: empty while they hold,
// else the first broken.
CQ_EXPORT(cq_check_invariants) const char* cq_check_invariants() {
    return Str(host.game ? CheckInvariants(*host.game->game, true) : std::string());
}
// Runs a `conquest script` text on a fresh game of its own (the page's game is untouched): the
// printed lines, then "error: ..." when a line failed.
CQ_EXPORT(cq_replay) const char* cq_replay(uint32_t seedLo, uint32_t seedHi, const char* script, uint32_t len) {
    if (!host.mapLoaded) return Str("error: no map\n");
    std::string out;
    MemoryPreferenceStore prefs;
    ScriptSession session(host.map, prefs, (uint64_t(seedHi) << 32) | seedLo);
    ScriptRunner runner(session, [&out](const std::string& line) { out += line + "\n"; });
    std::string error;
    if (runner.Run(std::string(script, len), error) != 0) out += "error: " + error + "\n";
    return Str(out);
}

// The end-of-turn benchmark, as `conquest sim` runs it: a fresh game of its own for `nation`
// (0 random), `turns` end-of-turn sequences with the player idle. Scratch: median, 95th
// percentile and max milliseconds.
CQ_EXPORT(cq_bench_turns) const float* cq_bench_turns(uint32_t seed, int32_t turns, int32_t nation) {
    std::memset(host.scratch, 0, sizeof host.scratch);
    if (!host.mapLoaded || turns <= 0) return host.scratch;
    SelfPlayGame self(host.map, seed, nation);
    std::vector<double> ms;
    int64_t spanStart = 0, spanEnd = 0;  // the measured turns in one reading: the page's clock is coarse
    const TurnTimes measured = SummariseTurns(std::vector<double>(size_t(turns), 0.0));
    for (int32_t t = 0; t < turns; ++t) {
        const int64_t start = host.clock.MonotonicMicros();
        if (t + 1 == measured.first) spanStart = start;
        PlayTurn(self.g(), false);
        const int64_t end = host.clock.MonotonicMicros();
        if (t + 1 == measured.last) spanEnd = end;
        ms.push_back(double(end - start) / 1000.0);
    }
    const TurnTimes times = SummariseTurns(ms);
    host.scratch[0] = float(times.medianMs);
    host.scratch[1] = float(times.p95Ms);
    host.scratch[2] = float(times.maxMs);
    host.scratch[3] = float(double(spanEnd - spanStart) / 1000.0 / double(times.last - times.first + 1));
    return host.scratch;
}

// ---------------------------------------------------------------- input (screen pixels, origin bottom-left)
CQ_EXPORT(cq_resize) void cq_resize(float w, float h) {
    if (host.game) host.game->input.SetScreenSize(w, h);
}
CQ_EXPORT(cq_set_touch_platform) void cq_set_touch_platform(int32_t touch) {
    if (host.game) host.game->input.SetPlatform(touch ? PlatformKind::Touch : PlatformKind::Desktop);
}
CQ_EXPORT(cq_mouse_move) void cq_mouse_move(float x, float y) {
    if (host.game) host.game->input.MouseMove(x, y);
}
CQ_EXPORT(cq_mouse_button) void cq_mouse_button(int32_t down) {
    if (host.game) host.game->input.MouseButton(down != 0);
}
CQ_EXPORT(cq_wheel) void cq_wheel(float notches) {
    if (host.game) host.game->input.Wheel(notches);
}
CQ_EXPORT(cq_key_escape) void cq_key_escape() {
    if (host.game) host.game->input.KeyDown(Key::Escape);
}
CQ_EXPORT(cq_touch_down) void cq_touch_down(int32_t finger, float x, float y) {
    if (host.game) host.game->input.TouchDown(finger, x, y);
}
CQ_EXPORT(cq_touch_move) void cq_touch_move(int32_t finger, float x, float y) {
    if (host.game) host.game->input.TouchMove(finger, x, y);
}
CQ_EXPORT(cq_touch_up) void cq_touch_up(int32_t finger, int32_t canceled) {
    if (host.game) host.game->input.TouchUp(finger, canceled != 0);
}
CQ_EXPORT(cq_click) int32_t cq_click(int32_t id) {
    const bool clicked = host.game && host.game->tree.Click(id);
    Touched();
    return clicked ? 1 : 0;
}
CQ_EXPORT(cq_pointer_enter) void cq_pointer_enter(int32_t id) {
    if (host.game) host.game->tree.PointerEnter(id);
    Touched();
}
CQ_EXPORT(cq_pointer_exit) void cq_pointer_exit(int32_t id) {
    if (host.game) host.game->tree.PointerExit(id);
    Touched();
}
CQ_EXPORT(cq_pointer_down) void cq_pointer_down(int32_t id) {
    if (host.game) host.game->tree.PointerDown(id);
    Touched();
}
CQ_EXPORT(cq_set_slider) void cq_set_slider(int32_t id, float v) {
    if (DisplayObject* o = Obj(id); o && o->slider) o->SetSliderValue(v);
    Touched();
}
CQ_EXPORT(cq_set_toggle) void cq_set_toggle(int32_t id, int32_t on) {
    if (DisplayObject* o = Obj(id); o && o->toggle) o->SetToggle(on != 0);
    Touched();
}
CQ_EXPORT(cq_set_dropdown) void cq_set_dropdown(int32_t id, int32_t v) {
    if (DisplayObject* o = Obj(id); o && o->dropdown && v >= 0 && size_t(v) < o->dropdown->options.size())
        o->SetDropdownValue(v);
    Touched();
}

// The pointer router: positions in CSS pixels of the canvas, origin top-left; kind 0 mouse, 1 pen,
// 2 touch; `label` the region whose troop label the page drew there, or -1.
namespace {
PointerKind KindOf(int32_t kind) { return kind == 2 ? PointerKind::Touch : kind == 1 ? PointerKind::Pen : PointerKind::Mouse; }
}  // namespace
CQ_EXPORT(cq_ptr_down) void cq_ptr_down(int32_t kind, int32_t id, float x, float y, int32_t label) {
    if (host.game) host.game->router->Down(KindOf(kind), id, x, y, label);
    Touched();
}
CQ_EXPORT(cq_ptr_move) void cq_ptr_move(int32_t kind, int32_t id, float x, float y, int32_t held, int32_t label) {
    if (host.game) host.game->router->Move(KindOf(kind), id, x, y, held != 0, label);
    Touched();
}
CQ_EXPORT(cq_ptr_up) void cq_ptr_up(int32_t kind, int32_t id, float x, float y, int32_t canceled, int32_t label) {
    if (host.game) host.game->router->Up(KindOf(kind), id, x, y, canceled != 0, label);
    Touched();
}
CQ_EXPORT(cq_ptr_leave) void cq_ptr_leave(int32_t kind) {
    if (host.game) host.game->router->Leave(KindOf(kind));
    Touched();
}
CQ_EXPORT(cq_ptr_wheel) void cq_ptr_wheel(float x, float y, float delta, int32_t mode) {
    if (host.game) host.game->router->Wheel(x, y, delta, mode);
    Touched();
}
CQ_EXPORT(cq_region_under) int32_t cq_region_under(int32_t kind, float x, float y, int32_t label) {
    return host.game ? host.game->router->RegionUnder(KindOf(kind), x, y, label) : -1;
}
// A key as the browser names it (KeyboardEvent.key); 1 when the game took it.
CQ_EXPORT(cq_key_event) int32_t cq_key_event(const char* name, uint32_t len, int32_t modifier, int32_t mapFocused) {
    const bool used = host.game && host.game->router->KeyDown(std::string(name, len).c_str(), modifier != 0, mapFocused != 0);
    Touched();
    return used ? 1 : 0;
}
CQ_EXPORT(cq_map_focus) void cq_map_focus(int32_t focused, int32_t byKeyboard) {
    if (host.game) host.game->router->FocusMap(focused != 0, byKeyboard != 0);
}
CQ_EXPORT(cq_cursor) int32_t cq_cursor() { return host.game ? host.game->router->Cursor() : -1; }
CQ_EXPORT(cq_cursor_announcement) const char* cq_cursor_announcement() {
    return Str(host.game ? host.game->router->Announcement() : std::string());
}
// Where the pointer showed the region details: x, y in CSS pixels of the canvas.
CQ_EXPORT(cq_details_point) const float* cq_details_point() {
    if (!host.game) return host.scratch;
    host.scratch[0] = host.game->router->DetailsPoint().x;
    host.scratch[1] = host.game->router->DetailsPoint().y;
    return host.scratch;
}

// The panel on top (-1 for none), and the topmost modal one: the page gives it the focus and
// makes what lies under it inert.
CQ_EXPORT(cq_panel_top) int32_t cq_panel_top() {
    if (!host.game) return -1;
    host.game->panels->Refresh();
    return host.game->panels->Top();
}
CQ_EXPORT(cq_panel_top_modal) int32_t cq_panel_top_modal() {
    if (!host.game) return -1;
    host.game->panels->Refresh();
    return host.game->panels->TopModalPanel();
}

// ---------------------------------------------------------------- the display tree
CQ_EXPORT(cq_object_count) int32_t cq_object_count() { return host.game ? int32_t(host.game->tree.ObjectCount()) : 0; }
CQ_EXPORT(cq_root_count) int32_t cq_root_count() { return host.game ? int32_t(host.game->tree.Roots().size()) : 0; }
CQ_EXPORT(cq_root) int32_t cq_root(int32_t i) {
    if (!host.game || i < 0 || size_t(i) >= host.game->tree.Roots().size()) return kNoObject;
    return host.game->tree.Roots()[size_t(i)];
}
CQ_EXPORT(cq_find) int32_t cq_find(const char* path, uint32_t len) {
    return host.game ? host.game->tree.Find(std::string(path, len)) : kNoObject;
}
// Pairs (id, ChangeBit bits) since the last call; the count of pairs is returned.
CQ_EXPORT(cq_take_changes) int32_t cq_take_changes() {
    host.flat.clear();
    if (!host.game) return 0;
    host.game->tree.TakeChanges(host.changes);
    for (const Change& c : host.changes) {
        host.flat.push_back(c.id);
        host.flat.push_back(int32_t(c.bits));
    }
    return int32_t(host.changes.size());
}
CQ_EXPORT(cq_pairs) const int32_t* cq_pairs() { return host.flat.data(); }
CQ_EXPORT(cq_alive) int32_t cq_alive(int32_t id) {
    DisplayObject* o = Obj(id);
    return o && o->Alive() ? 1 : 0;
}
CQ_EXPORT(cq_active_self) int32_t cq_active_self(int32_t id) {
    DisplayObject* o = Obj(id);
    return o && o->ActiveSelf() ? 1 : 0;
}
CQ_EXPORT(cq_active) int32_t cq_active(int32_t id) {
    DisplayObject* o = Obj(id);
    return o && o->Alive() && o->ActiveInHierarchy() ? 1 : 0;
}
CQ_EXPORT(cq_parent) int32_t cq_parent(int32_t id) {
    DisplayObject* o = Obj(id);
    return o ? o->Parent() : kNoObject;
}
CQ_EXPORT(cq_child_count) int32_t cq_child_count(int32_t id) {
    DisplayObject* o = Obj(id);
    return o ? o->ChildCount() : 0;
}
CQ_EXPORT(cq_child) int32_t cq_child(int32_t id, int32_t i) {
    DisplayObject* o = Obj(id);
    return o && i >= 0 && i < o->ChildCount() ? o->Child(i) : kNoObject;
}
CQ_EXPORT(cq_name) const char* cq_name(int32_t id) {
    DisplayObject* o = Obj(id);
    return Str(o ? o->Name() : "");
}
CQ_EXPORT(cq_path) const char* cq_path(int32_t id) { return Str(host.game ? host.game->tree.PathOf(id) : ""); }
// ComponentBit bits.
CQ_EXPORT(cq_components) int32_t cq_components(int32_t id) {
    DisplayObject* o = Obj(id);
    if (!o) return 0;
    return int32_t((o->image ? kComponentImage : 0u) | (o->button ? kComponentButton : 0u) |
                   (o->text ? kComponentText : 0u) | (o->slider ? kComponentSlider : 0u) |
                   (o->toggle ? kComponentToggle : 0u) | (o->dropdown ? kComponentDropdown : 0u) |
                   (o->polyline ? kComponentLine : 0u));
}
// Scratch: width, height, local x, y, z, world x, y, z.
CQ_EXPORT(cq_rect) const float* cq_rect(int32_t id) {
    float* s = host.scratch;
    std::memset(s, 0, sizeof host.scratch);
    if (DisplayObject* o = Obj(id)) {
        Vec2 size = o->Size();
        Vec3 l = o->LocalPosition(), w = o->WorldPosition();
        float v[8] = {size.x, size.y, l.x, l.y, l.z, w.x, w.y, w.z};
        std::memcpy(s, v, sizeof v);
    }
    return s;
}
static const float* PutTint(Tint t) {
    host.scratch[0] = t.r;
    host.scratch[1] = t.g;
    host.scratch[2] = t.b;
    host.scratch[3] = t.a;
    return host.scratch;
}
CQ_EXPORT(cq_tint) const float* cq_tint(int32_t id) {
    DisplayObject* o = Obj(id);
    return PutTint(o && o->image ? o->image->tint : Tint{0, 0, 0, 0});
}
CQ_EXPORT(cq_sprite) int32_t cq_sprite(int32_t id) {
    DisplayObject* o = Obj(id);
    return o && o->image ? o->image->sprite : kNoSprite;
}
CQ_EXPORT(cq_fill) float cq_fill(int32_t id) {
    DisplayObject* o = Obj(id);
    return o && o->image ? o->image->fill : 1.0f;
}
CQ_EXPORT(cq_text) const char* cq_text(int32_t id) {
    DisplayObject* o = Obj(id);
    return Str(o && o->text ? o->text->text : "");
}
CQ_EXPORT(cq_text_color) const float* cq_text_color(int32_t id) {
    DisplayObject* o = Obj(id);
    return PutTint(o && o->text ? o->text->color : Tint{});
}
// Scratch: value, min, max.
CQ_EXPORT(cq_slider) const float* cq_slider(int32_t id) {
    DisplayObject* o = Obj(id);
    SliderComp s = o && o->slider ? *o->slider : SliderComp{};
    host.scratch[0] = s.value;
    host.scratch[1] = s.minValue;
    host.scratch[2] = s.maxValue;
    return host.scratch;
}
CQ_EXPORT(cq_toggle) int32_t cq_toggle(int32_t id) {
    DisplayObject* o = Obj(id);
    return o && o->toggle && o->toggle->isOn ? 1 : 0;
}
CQ_EXPORT(cq_dropdown_count) int32_t cq_dropdown_count(int32_t id) {
    DisplayObject* o = Obj(id);
    return o && o->dropdown ? int32_t(o->dropdown->options.size()) : 0;
}
CQ_EXPORT(cq_dropdown_option) const char* cq_dropdown_option(int32_t id, int32_t i) {
    DisplayObject* o = Obj(id);
    if (!o || !o->dropdown || i < 0 || size_t(i) >= o->dropdown->options.size()) return Str("");
    return Str(o->dropdown->options[size_t(i)]);
}
CQ_EXPORT(cq_dropdown_value) int32_t cq_dropdown_value(int32_t id) {
    DisplayObject* o = Obj(id);
    return o && o->dropdown ? o->dropdown->value : 0;
}
CQ_EXPORT(cq_picture) int32_t cq_picture(int32_t id) {
    DisplayObject* o = Obj(id);
    return o && o->button ? o->button->picture : kNoSprite;
}
CQ_EXPORT(cq_interactable) int32_t cq_interactable(int32_t id) {
    DisplayObject* o = Obj(id);
    return o && o->button && o->button->interactable ? 1 : 0;
}
CQ_EXPORT(cq_line_count) int32_t cq_line_count(int32_t id) {
    DisplayObject* o = Obj(id);
    return o && o->polyline ? int32_t(o->polyline->points.size()) : 0;
}
// x, y, z per point.
CQ_EXPORT(cq_line_points) const float* cq_line_points(int32_t id) {
    DisplayObject* o = Obj(id);
    static_assert(sizeof(Vec3) == 3 * sizeof(float), "points are packed");
    return o && o->polyline && !o->polyline->points.empty() ? &o->polyline->points[0].x : nullptr;
}
// Scratch: start colour rgba, end colour rgba, start width, end width.
CQ_EXPORT(cq_line_style) const float* cq_line_style(int32_t id) {
    DisplayObject* o = Obj(id);
    PolylineComp p = o && o->polyline ? *o->polyline : PolylineComp{};
    float v[10] = {p.startColor.r, p.startColor.g, p.startColor.b, p.startColor.a, p.endColor.r,
                   p.endColor.g,   p.endColor.b,   p.endColor.a,   p.startWidth,   p.endWidth};
    std::memcpy(host.scratch, v, sizeof v);
    return host.scratch;
}

// ---------------------------------------------------------------- sprites and outlines
// Pairs (sprite, 1 loaded / 0 released) since the last call; the count of pairs is returned.
CQ_EXPORT(cq_take_sprite_events) int32_t cq_take_sprite_events() {
    host.flat.clear();
    if (!host.game) return 0;
    host.game->sprites.TakeEvents(host.spriteEvents);
    for (const SpriteEvent& e : host.spriteEvents) {
        host.flat.push_back(e.sprite);
        host.flat.push_back(e.loaded ? 1 : 0);
    }
    return int32_t(host.spriteEvents.size());
}
CQ_EXPORT(cq_sprite_count) int32_t cq_sprite_count() { return host.game ? int32_t(host.game->sprites.Count()) : 0; }
CQ_EXPORT(cq_sprite_loaded) int32_t cq_sprite_loaded(int32_t s) {
    return host.game && host.game->sprites.IsLoaded(s) ? 1 : 0;
}
CQ_EXPORT(cq_sprite_region) int32_t cq_sprite_region(int32_t s) {
    if (!host.game || s < 0 || size_t(s) >= host.game->sprites.Count()) return -1;
    return host.game->sprites.RegionOf(s);
}
CQ_EXPORT(cq_sprite_detail) int32_t cq_sprite_detail(int32_t s) {
    if (!host.game || s < 0 || size_t(s) >= host.game->sprites.Count()) return -1;
    return host.game->sprites.DetailOf(s);
}
CQ_EXPORT(cq_sprite_path) const char* cq_sprite_path(int32_t s) {
    if (!host.game || s < 0 || size_t(s) >= host.game->sprites.Count()) return Str("");
    return Str(host.game->sprites.PathOf(s));
}
CQ_EXPORT(cq_region_count) int32_t cq_region_count() { return int32_t(host.map.regions.size()); }
// Scratch: centre x, y, width, height, label x, y (world units).
CQ_EXPORT(cq_region_box) const float* cq_region_box(int32_t r) {
    std::memset(host.scratch, 0, sizeof host.scratch);
    if (r >= 0 && size_t(r) < host.map.regions.size()) {
        const MapRegion& g = host.map.regions[size_t(r)];
        float v[6] = {g.centerX, g.centerY, g.width, g.height, g.labelX, g.labelY};
        std::memcpy(host.scratch, v, sizeof v);
    }
    return host.scratch;
}
// The region under world point (x, y), or -1, on the high-detail outlines: the even-odd rule, and
// for a finger (`tolerance` > 0, world units) the nearest label among small regions within reach.
CQ_EXPORT(cq_region_at) int32_t cq_region_at(float x, float y, float tolerance, float small) {
    return RegionAt(host.map, x, y, tolerance, small, DetailHigh);
}
CQ_EXPORT(cq_outline_ring_count) int32_t cq_outline_ring_count(int32_t r, int32_t detail) {
    const MapOutline* o = Outline(r, detail);
    return o && !o->ringStart.empty() ? int32_t(o->ringStart.size()) - 1 : 0;
}
// Ring k runs over points [starts[k], starts[k + 1]).
CQ_EXPORT(cq_outline_ring_starts) const uint32_t* cq_outline_ring_starts(int32_t r, int32_t detail) {
    const MapOutline* o = Outline(r, detail);
    return o && !o->ringStart.empty() ? o->ringStart.data() : nullptr;
}
CQ_EXPORT(cq_outline_point_count) int32_t cq_outline_point_count(int32_t r, int32_t detail) {
    const MapOutline* o = Outline(r, detail);
    return o ? int32_t(o->points.size()) : 0;
}
CQ_EXPORT(cq_outline_points) const float* cq_outline_points(int32_t r, int32_t detail) {
    const MapOutline* o = Outline(r, detail);
    static_assert(sizeof(MapPoint) == 2 * sizeof(float), "points are packed");
    return o && !o->points.empty() ? &o->points[0].x : nullptr;
}
// Scratch: map bounds centre x, y, width, height.
CQ_EXPORT(cq_map_bounds) const float* cq_map_bounds() {
    float v[4] = {host.map.boundsCenterX, host.map.boundsCenterY, host.map.boundsWidth, host.map.boundsHeight};
    std::memcpy(host.scratch, v, sizeof v);
    return host.scratch;
}

// ---------------------------------------------------------------- camera, game facts, services
// Scratch: x, y, orthographic size, aspect.
CQ_EXPORT(cq_camera) const float* cq_camera() {
    if (host.game) {
        const Camera& c = host.game->mainCamera;
        float v[4] = {c.position.x, c.position.y, c.orthographicSize, c.Aspect()};
        std::memcpy(host.scratch, v, sizeof v);
    }
    return host.scratch;
}
CQ_EXPORT(cq_region_army) int32_t cq_region_army(int32_t r) {
    if (!host.game || r < 0 || r >= host.game->game->RegN) return 0;
    return host.game->game->RegArmy[size_t(r)];
}
CQ_EXPORT(cq_region_owner) int32_t cq_region_owner(int32_t r) {
    if (!host.game || r < 0 || r >= host.game->game->RegN) return kNoNation;
    return host.game->game->ColorToNationID(host.game->game->RegionColor(r));
}
CQ_EXPORT(cq_player_nation) int32_t cq_player_nation() { return host.game ? host.game->game->MyColorIndex : 0; }
CQ_EXPORT(cq_menu_open) int32_t cq_menu_open() { return host.game && host.game->game->escapeMenuOpen ? 1 : 0; }
// Scratch: playing (0/1), volume, plays so far.
CQ_EXPORT(cq_audio) const float* cq_audio() {
    host.scratch[0] = host.audio.playing ? 1.0f : 0.0f;
    host.scratch[1] = host.audio.volume;
    host.scratch[2] = float(host.audio.plays);
    return host.scratch;
}
// The demonstration advertisement: shown while cq_ad_showing, its countdown in whole seconds.
CQ_EXPORT(cq_ad_showing) int32_t cq_ad_showing() { return host.ads.Showing() ? 1 : 0; }
CQ_EXPORT(cq_ad_seconds_left) int32_t cq_ad_seconds_left() { return host.ads.WholeSecondsLeft(); }
CQ_EXPORT(cq_ad_skip) void cq_ad_skip() {
    host.ads.Skip();
    Touched();
}

// The tutorial island's region i (0..2): x, y pairs in interface units around the image's centre,
// y up; the count of points is returned through cq_tutorial_outline_count.
CQ_EXPORT(cq_tutorial_outline_count) int32_t cq_tutorial_outline_count(int32_t i) {
    host.tutorialOutline.clear();
    for (Vec2 p : TutorialRegionOutline(i)) {
        host.tutorialOutline.push_back(p.x);
        host.tutorialOutline.push_back(p.y);
    }
    return int32_t(host.tutorialOutline.size() / 2);
}
CQ_EXPORT(cq_tutorial_outline) const float* cq_tutorial_outline() { return host.tutorialOutline.data(); }

// Region pairs whose link crosses water; the count of pairs is returned.
CQ_EXPORT(cq_sea_link_count) int32_t cq_sea_link_count() { return int32_t(host.seaLinks.size() / 2); }
CQ_EXPORT(cq_sea_links) const int32_t* cq_sea_links() { return host.seaLinks.data(); }

// Places the main camera directly: screenshots and the drawing benchmark, which must not depend
// on the camera controller's gestures.
CQ_EXPORT(cq_set_camera) void cq_set_camera(float x, float y, float size) {
    if (!host.game) return;
    host.game->mainCamera.position.x = x;
    host.game->mainCamera.position.y = y;
    if (size > 0) host.game->mainCamera.orthographicSize = size;
}

// ---------------------------------------------------------------- keys, settings, effects, details
// A key by its name ("N", "Enter", "Left", "+", "7", "?"): down in the next frame; 0 for no such key.
CQ_EXPORT(cq_key) int32_t cq_key(const char* name, uint32_t len) {
    const Key key = KeyFromName(std::string(name, len).c_str());
    if (!host.game || key == Key::Count) return 0;
    host.game->input.KeyDown(key);
    return 1;
}
// The sound effects asked for since the last call, one bit each in SoundEffect order.
CQ_EXPORT(cq_effects_take) uint32_t cq_effects_take() { return host.game ? host.game->effects->TakePending() : 0; }
CQ_EXPORT(cq_effect_name) const char* cq_effect_name(int32_t e) { return Str(SoundEffectName(SoundEffect(e))); }
// The settings a page applies itself: label scale, reduced motion, effects on, effects volume.
CQ_EXPORT(cq_settings) const float* cq_settings() {
    if (!host.game) return host.scratch;
    const SettingsValues& v = host.game->settings->values;
    host.scratch[0] = LabelScale(v.labelSize);
    host.scratch[1] = v.reducedMotion ? 1.0f : 0.0f;
    host.scratch[2] = v.effects ? 1.0f : 0.0f;
    host.scratch[3] = v.effectsVolume;
    host.scratch[4] = v.colourBlind ? 1.0f : 0.0f;
    return host.scratch;
}
// The region details panel for region r (the mouse resting on it, a long press); -1 hides it.
CQ_EXPORT(cq_region_details) void cq_region_details(int32_t r) {
    if (host.game) host.game->details->Show(r);
}
// One line about region r for a screen reader: name, nation, troops, stronghold, ally.
CQ_EXPORT(cq_region_summary) const char* cq_region_summary(int32_t r) {
    if (!host.game) return Str("");
    std::string s = RegionDetailsText(*host.game->game, host.map, r);
    std::replace(s.begin(), s.end(), '\n', ',');
    for (size_t i = s.find(','); i != std::string::npos; i = s.find(',', i + 2)) s.insert(i + 1, " ");
    return Str(s);
}
// The keyboard cursor's step: the neighbour of r lying in direction (dx, dy), y up; -1 for none.
CQ_EXPORT(cq_region_step) int32_t cq_region_step(int32_t r, float dx, float dy) {
    return NeighbourInDirection(host.map, r, dx, dy);
}
// The camera moved to (x, y) as far as the map allows: the keyboard cursor keeps its region in view.
CQ_EXPORT(cq_camera_to) void cq_camera_to(float x, float y) {
    if (!host.game || !host.game->cameraController->mainCamera) return;
    Camera& cam = host.game->mainCamera;
    cam.position = host.game->cameraController->ClampCamera({x, y, cam.position.z});
}
// What the map marks on each region (RegionMark bits), one byte per region.
CQ_EXPORT(cq_region_marks) const uint8_t* cq_region_marks() {
    static std::vector<uint8_t> marks;
    if (!host.game) return nullptr;
    marks.resize(size_t(host.game->game->RegN));
    ComputeRegionMarks(*host.game->game, marks.data());
    return marks.data();
}
// The colour region r is drawn in (its holder's under a target highlight): r, g, b, a.
CQ_EXPORT(cq_region_display_tint) const float* cq_region_display_tint(int32_t r) {
    if (!host.game || r < 0 || r >= host.game->game->RegN) return host.scratch;
    const Tint t = DisplayTint(*host.game->game, r);
    host.scratch[0] = t.r, host.scratch[1] = t.g, host.scratch[2] = t.b, host.scratch[3] = t.a;
    return host.scratch;
}

// ---------------------------------------------------------------- the map scene (scene/MapScene.h)
// Arrays of the live game's scene, one entry a region unless said otherwise; the pointers hold for
// the game's life. Refreshed by every frame and every input call above; cq_scene_clear after
// reading what the dirty bits name.
namespace {
const MapScene* Scene() { return host.game ? &host.game->scene : nullptr; }
LabelFont sceneFont;
}  // namespace
CQ_EXPORT(cq_scene_refresh) void cq_scene_refresh() { Touched(); }
CQ_EXPORT(cq_scene_changed) uint32_t cq_scene_changed() { return Scene() ? Scene()->changed : 0; }
CQ_EXPORT(cq_scene_dirty_count) int32_t cq_scene_dirty_count() { return Scene() ? Scene()->dirtyCount : 0; }
CQ_EXPORT(cq_scene_dirty_list) const int32_t* cq_scene_dirty_list() { return Scene() ? Scene()->dirtyList.data() : nullptr; }
CQ_EXPORT(cq_scene_dirty) const uint8_t* cq_scene_dirty() { return Scene() ? Scene()->dirty.data() : nullptr; }
CQ_EXPORT(cq_scene_clear) void cq_scene_clear() {
    if (host.game) host.game->scene.ClearDirty();
}
CQ_EXPORT(cq_scene_colours) const uint32_t* cq_scene_colours() { return Scene() ? Scene()->colour.data() : nullptr; }
CQ_EXPORT(cq_scene_shown) const uint8_t* cq_scene_shown() { return Scene() ? Scene()->shown.data() : nullptr; }
CQ_EXPORT(cq_scene_detail) const uint8_t* cq_scene_detail() { return Scene() ? Scene()->detail.data() : nullptr; }
CQ_EXPORT(cq_scene_marks) const uint8_t* cq_scene_marks() { return Scene() ? Scene()->marks.data() : nullptr; }
// kLabelChars bytes a region; the lengths beside them.
CQ_EXPORT(cq_scene_label_chars) const char* cq_scene_label_chars() { return Scene() ? Scene()->labelChars.data() : nullptr; }
CQ_EXPORT(cq_scene_label_lengths) const uint8_t* cq_scene_label_lengths() { return Scene() ? Scene()->labelLength.data() : nullptr; }
CQ_EXPORT(cq_scene_label_colours) const uint32_t* cq_scene_label_colours() { return Scene() ? Scene()->labelColour.data() : nullptr; }
CQ_EXPORT(cq_scene_label_x) const float* cq_scene_label_x() { return Scene() ? Scene()->labelX.data() : nullptr; }
CQ_EXPORT(cq_scene_label_y) const float* cq_scene_label_y() { return Scene() ? Scene()->labelY.data() : nullptr; }
CQ_EXPORT(cq_scene_label_always) const uint8_t* cq_scene_label_always() { return Scene() ? Scene()->labelAlways.data() : nullptr; }
// x, y, width, height a region; width 0: none.
CQ_EXPORT(cq_scene_towers) const float* cq_scene_towers() { return Scene() ? Scene()->tower.data() : nullptr; }
// x, y a point.
CQ_EXPORT(cq_scene_line_count) int32_t cq_scene_line_count() { return Scene() ? Scene()->lineCount : 0; }
CQ_EXPORT(cq_scene_line) const float* cq_scene_line() { return Scene() ? Scene()->line.data() : nullptr; }
// Scratch: colour r, g, b, a (0..1), width.
CQ_EXPORT(cq_scene_line_style) const float* cq_scene_line_style() {
    const MapScene* s = Scene();
    const uint32_t c = s ? s->lineColour : 0;
    for (int k = 0; k < 4; ++k) host.scratch[k] = float((c >> (8 * k)) & 0xFF) / 255.0f;
    host.scratch[4] = s ? s->lineWidth : 0;
    return host.scratch;
}
// Segments x0, y0, x1, y1.
CQ_EXPORT(cq_scene_sea_link_count) int32_t cq_scene_sea_link_count() { return Scene() ? Scene()->seaLinkCount : 0; }
CQ_EXPORT(cq_scene_sea_links) const float* cq_scene_sea_links() { return Scene() ? Scene()->seaLinks.data() : nullptr; }
CQ_EXPORT(cq_scene_flash_count) int32_t cq_scene_flash_count() { return Scene() ? Scene()->flashCount : 0; }
CQ_EXPORT(cq_scene_flash) const int32_t* cq_scene_flash() { return Scene() ? Scene()->flash.data() : nullptr; }
CQ_EXPORT(cq_scene_flash_serial) uint32_t cq_scene_flash_serial() { return Scene() ? Scene()->flashSerial : 0; }
// Scratch: label scale, reduced motion (0/1), colour-blind patterns (0/1).
CQ_EXPORT(cq_scene_settings) const float* cq_scene_settings() {
    const MapScene* s = Scene();
    host.scratch[0] = s ? s->labelScale : 1;
    host.scratch[1] = s && s->reducedMotion ? 1.0f : 0.0f;
    host.scratch[2] = s && s->colourBlind ? 1.0f : 0.0f;
    return host.scratch;
}
// The label font: the advances of '0'..'9' at `atPx` pixels, written to cq_scratch first.
CQ_EXPORT(cq_scene_set_font) void cq_scene_set_font(float atPx) {
    for (size_t k = 0; k < 10; ++k) sceneFont.advance[k] = host.scratch[k];
    sceneFont.atPx = atPx > 0 ? atPx : 100;
}
// Lays the labels out for a view (camera, screen in device pixels); the count placed is returned.
// Placed and hidden labels: PlacedLabel records of 9 words (region, then 8 floats).
CQ_EXPORT(cq_scene_layout) int32_t cq_scene_layout(float x, float y, float size, float w, float h, float dpr) {
    if (!host.game) return 0;
    return host.game->scene.LayoutLabels({x, y, size, w, h, dpr}, sceneFont).placedCount;
}
static_assert(sizeof(PlacedLabel) == 9 * 4, "placed labels are 9 words");
CQ_EXPORT(cq_scene_placed) const PlacedLabel* cq_scene_placed() { return Scene() ? Scene()->layout.placed.data() : nullptr; }
CQ_EXPORT(cq_scene_hidden_count) int32_t cq_scene_hidden_count() { return Scene() ? Scene()->layout.hiddenCount : 0; }
CQ_EXPORT(cq_scene_hidden) const PlacedLabel* cq_scene_hidden() { return Scene() ? Scene()->layout.hidden.data() : nullptr; }

// Every constant a host shares with the core, "NAME=value" a line: the page's generated copy is
// held against this in a test.
CQ_EXPORT(cq_constants) const char* cq_constants() {
    std::string out;
    const auto put = [&out](const char* name, double v) {
        char line[96];
        std::snprintf(line, sizeof line, "%s=%.9g\n", name, v);
        out += line;
    };
    put("CH_CREATED", ChangeCreated), put("CH_DESTROYED", ChangeDestroyed), put("CH_ACTIVE", ChangeActive);
    put("CH_CHILDREN", ChangeChildren), put("CH_RECT", ChangeRect), put("CH_TINT", ChangeTint);
    put("CH_SPRITE", ChangeSprite), put("CH_FILL", ChangeFill), put("CH_TEXT", ChangeText);
    put("CH_VALUE", ChangeValue), put("CH_OPTIONS", ChangeOptions), put("CH_PICTURE", ChangePicture);
    put("CH_LINE", ChangeLine), put("CH_INTERACTABLE", ChangeInteractable);
    put("C_IMAGE", kComponentImage), put("C_BUTTON", kComponentButton), put("C_TEXT", kComponentText);
    put("C_SLIDER", kComponentSlider), put("C_TOGGLE", kComponentToggle), put("C_DROPDOWN", kComponentDropdown);
    put("C_LINE", kComponentLine);
    put("MARK_OWN", kMarkOwn), put("MARK_ALLY", kMarkAlly), put("MARK_EMPIRE", kMarkEmpire);
    put("MARK_SOURCE", kMarkSource), put("MARK_TARGET_MOVE", kMarkTargetMove);
    put("MARK_TARGET_GIFT", kMarkTargetGift), put("MARK_TARGET_ATTACK", kMarkTargetAttack);
    put("DIRTY_FILL", kDirtyFill), put("DIRTY_DETAIL", kDirtyDetail), put("DIRTY_MARKS", kDirtyMarks);
    put("DIRTY_LABEL", kDirtyLabel), put("DIRTY_TOWER", kDirtyTower);
    put("SCENE_REGIONS", kSceneRegions), put("SCENE_LINE", kSceneLine), put("SCENE_FLASH", kSceneFlash);
    put("SCENE_SETTINGS", kSceneSettings), put("SCENE_SEA_LINKS", kSceneSeaLinks);
    put("EFFECT_SEND", double(SoundEffect::Send)), put("EFFECT_VICTORY", double(SoundEffect::Victory));
    put("EFFECT_DEFEAT", double(SoundEffect::Defeat)), put("EFFECT_TURN_END", double(SoundEffect::TurnEnd));
    put("EFFECT_ALLIANCE", double(SoundEffect::Alliance));
    put("LABEL_CHARS", kLabelChars), put("FLASH_SECONDS", kFlashSeconds), put("MIN_LABEL_PX", kMinLabelPx);
    put("LABEL_STEP_SMALL", kLabelStepSmall), put("LABEL_STEP_LARGE", kLabelStepLarge);
    put("LABEL_SCREEN_MARGIN", kLabelScreenMargin), put("LABEL_PAD_SHARE", kLabelPadShare);
    put("LABEL_BADGE_SPAN", kLabelBadgeSpan);
    put("REFERENCE_WIDTH", kReferenceWidth), put("REFERENCE_HEIGHT", kReferenceHeight);
    for (int e = 0; e < int(SoundEffect::Count); ++e) out += std::string("EFFECT_NAMES=") + SoundEffectName(SoundEffect(e)) + "\n";
    return Str(out);
}
